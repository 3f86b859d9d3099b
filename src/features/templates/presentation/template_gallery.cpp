/*
 * Runs the template dialog as a stack of two pages: a browse page that lives as long as the
 * gallery, and a preview page built anew for each template opened. Changes to the category, the
 * query or the stored templates all end in refreshGrid(), which filters again and refills the
 * browse page. Opening a template goes through preview(), which records the selection that use(),
 * editSelected() and deleteSelected() then work on. Writes go through the template controller, and
 * closing goes through the modal route.
 */
#include "features/templates/presentation/template_gallery.h"

#include "features/templates/application/template_controller.h"
#include "features/templates/application/template_providers.h"
#include "features/templates/presentation/template_browse_page.h"
#include "features/templates/presentation/template_editor.h"
#include "features/templates/presentation/template_preview.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/user_write.h"

#include <QDebug>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

TemplateGallery::TemplateGallery(ProviderScope& scope, std::optional<ProjectEntry> importInto, bool mobile,
                                 std::function<void(const QString&)> navigate, ModalRoute* route, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_importInto(std::move(importInto))
    , m_mobile(mobile)
    , m_navigate(std::move(navigate))
    , m_route(route)
    , m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("templateGallery"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_pages);
    TemplateBrowseActions actions;
    actions.selectCategory = [this](const QString& id) { selectCategory(id); };
    // The text already stands in the search field, so only the query is stored here; setQuery() is
    // the way in for callers that must also update the field.
    actions.queryEdited = [this](const QString& text) {
        m_query = text;
        refreshGrid();
    };
    actions.open = [this](const ProjectTemplate& entry) { preview(entry); };
    actions.close = [this] { close(); };
    m_browse = new TemplateBrowsePage(m_mobile, m_query, std::move(actions), this);
    m_pages->addWidget(m_browse);
    const auto templates = m_scope.read(userTemplatesProvider);
    // The member keeps the source alive for as long as the gallery listens to it, since the
    // connection below holds only a raw pointer.
    m_templatesSource = templates;
    connect(templates.get(), &LiveValueBase::changed, this, &TemplateGallery::refreshGrid);
    // The signal reports later changes only, so the grid needs this first fill.
    refreshGrid();
}

TemplateGallery::~TemplateGallery() = default;

void TemplateGallery::selectCategory(const QString& id)
{
    m_category = id;
    refreshGrid();
}

void TemplateGallery::setQuery(const QString& query)
{
    m_query = query;
    // The field is written only when its text differs, so a query equal to what is typed leaves it
    // untouched.
    if (m_browse->search()->text() != query)
        m_browse->search()->setText(query);
    refreshGrid();
}

QStringList TemplateGallery::shownTemplateNames() const
{
    return m_shown;
}

void TemplateGallery::close()
{
    // Without a route there is nothing to close, and the call does nothing.
    if (m_route)
        m_route->close();
}

void TemplateGallery::refreshGrid()
{
    // While the user's templates have no data, an empty list stands in for them, so filtering
    // still runs; the changed signal brings another pass later.
    const auto& stored = m_scope.read(userTemplatesProvider)->value();
    const QList<ProjectTemplate> shown =
        visibleTemplates(m_category, m_query, stored.hasData() ? stored.value() : QList<ProjectTemplate>());
    // Kept in the same order as the list handed to the browse page, so shownTemplateNames()
    // reports what was last sent to it.
    m_shown.clear();
    for (const ProjectTemplate& entry : shown)
        m_shown.append(entry.name);
    m_browse->setContent(m_category, shown);
}

// Shows a template, or returns to the browse page when given none. It is also called again after
// an edit, to rebuild the page from the stored values.
void TemplateGallery::preview(const std::optional<ProjectTemplate>& entry)
{
    m_selected = entry;
    if (m_previewPage) {
        m_pages->removeWidget(m_previewPage);
        // The call can come from a button on this very page, such as the back button, so deletion
        // waits for the event loop instead of destroying the sender during its own signal.
        m_previewPage->deleteLater();
        m_previewPage = nullptr;
    }
    if (!entry) {
        m_pages->setCurrentWidget(m_browse);
        return;
    }
    TemplatePreviewActions actions;
    actions.back = [this] { preview(std::nullopt); };
    actions.edit = [this] { editSelected(); };
    actions.remove = [this] { deleteSelected(); };
    actions.close = [this] { close(); };
    actions.use = [this] { use(); };
    const QString useLabel = m_importInto ? QStringLiteral("Импортировать в «") + m_importInto->name + QStringLiteral("»")
                                          : QStringLiteral("Использовать шаблон");
    m_previewPage = createTemplatePreview(*entry, useLabel, m_busy, actions, this);
    m_pages->addWidget(m_previewPage);
    m_pages->setCurrentWidget(m_previewPage);
}

void TemplateGallery::use()
{
    // A second click while a template is being applied is ignored, as is a call with nothing
    // selected.
    if (m_busy || !m_selected)
        return;
    m_busy = true;
    // The template and the host window are taken before close(), because the gallery may be gone
    // afterwards; past that point the success paths use locals only.
    const ProjectTemplate entry = *m_selected;
    QPointer<TemplateGallery> guard(this);
    QWidget* host = window();
    try {
        TemplateController& controller = *m_scope.read(templateControllerProvider);
        if (m_importInto) {
            controller.applyToProject(entry, *m_importInto);
            close();
            AppSnack::show(host, QStringLiteral("Шаблон «") + entry.name + QStringLiteral("» импортирован"));
            return;
        }
        const QString id = controller.createProjectFromTemplate(entry);
        // Copied out of the member for the same reason: it is called after close().
        const auto navigate = m_navigate;
        close();
        // With an empty id the gallery still closes, but there is no navigation and no success
        // message.
        if (!id.isEmpty()) {
            if (navigate)
                navigate(QStringLiteral("/projects/") + id);
            AppSnack::show(host, QStringLiteral("Проект создан по шаблону «") + entry.name + QStringLiteral("»"));
        }
    } catch (const std::exception& error) {
        qWarning() << "applying a template failed:" << error.what();
        // The error may arrive after the gallery has gone, so its members are touched only if the
        // guard still holds. Clearing the flag lets the user try again; on success it stays set.
        if (!guard)
            return;
        m_busy = false;
        AppSnack::show(this, QStringLiteral("Не удалось применить шаблон"));
    }
}

void TemplateGallery::editSelected()
{
    if (!m_selected)
        return;
    QPointer<TemplateGallery> guard(this);
    // The editor stays open on false and closes on true. A gallery that has gone means nothing was
    // stored, hence false.
    showTemplateEditor(this, *m_selected, [guard](QWidget* editor, const ProjectTemplate& edited) {
        if (!guard)
            return false;
        // Refused, the editor stays open with what was typed and says why.
        if (!runUserWrite(editor, [&] { guard->m_scope.read(templateControllerProvider)->updateTemplate(edited); }))
            return false;
        // Checked again after the write. If the gallery has gone by now the template is stored all
        // the same, so the result is still true.
        if (guard) {
            guard->preview(edited);
            AppSnack::show(guard, QStringLiteral("Шаблон «") + edited.name + QStringLiteral("» обновлён"));
        }
        return true;
    });
}

void TemplateGallery::deleteSelected()
{
    if (!m_selected)
        return;
    // A copy, because the answer comes later: the template deleted is the one named in the
    // question, even if the selection has changed since.
    const ProjectTemplate entry = *m_selected;
    ModalRoute* route = showConfirmDialog(this, QStringLiteral("Удалить шаблон?"),
                                          QStringLiteral("Шаблон «") + entry.name + QStringLiteral("» будет удалён без возврата."),
                                          QStringLiteral("Удалить"), AppButtonVariant::Danger);
    if (!route)
        return;
    route->onFinished(this, [this, entry](const QVariant& answer) {
        // An empty answer converts to false, so only an explicit yes deletes.
        if (!answer.toBool())
            return;
        // Refused, the template stays on show with the reason.
        if (!runUserWrite(this, [&] { m_scope.read(templateControllerProvider)->deleteTemplate(entry.id); }))
            return;
        preview(std::nullopt);
        AppSnack::show(this, QStringLiteral("Шаблон удалён"));
    });
}

void showTemplateGallery(QWidget* context, ProviderScope& scope, std::optional<ProjectEntry> importInto,
                         std::function<void(const QString&)> navigate)
{
    // A window 699 pixels wide gets the mobile layout, one of 700 does not; without a context the
    // wide layout is used.
    const bool mobile = context && context->window()->width() < 700;
    AdaptiveModalOptions options;
    options.isScrollControlled = true;
    options.maxWidth = 1040;
    // The project and the navigation callback are copied into the builder, but the scope is
    // captured by reference and the gallery keeps that reference, so the scope must outlive the
    // modal.
    showAdaptiveModal(
        context,
        [&scope, importInto, mobile, navigate](ModalRoute& route) {
            auto* gallery = new TemplateGallery(scope, importInto, mobile, navigate, &route);
            gallery->setMinimumHeight(mobile ? 600 : 560);
            return gallery;
        },
        options);
}

} // namespace korvane
