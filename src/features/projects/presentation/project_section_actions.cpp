/*
 * Turns a choice about a project's sections into a dialog or a stored change. Renaming and adding
 * open a name prompt whose accept callback does the write itself and returns an error text, or
 * none when there is nothing to report. Deleting asks for confirmation first; it, hiding, folding
 * and reordering write through runUserWrite. Names, order and existence of sections go to the
 * section controller, hidden and collapsed marks to the project's view preferences, and both
 * controllers are read from m_scope at the moment of the write.
 */
#include "features/projects/presentation/project_section_actions.h"

#include "database/database_providers.h"
#include "features/projects/application/project_view_prefs.h"
#include "features/tasks/application/section_controller.h"
#include "features/tasks/application/task_detail_providers.h"
#include "shared/providers/provider_scope.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/name_prompt_dialog.h"
#include "shared/widgets/user_write.h"

#include <QDebug>
#include <QMenu>

namespace korvane {

ProjectSectionActions::ProjectSectionActions(ProviderScope& scope, const QString& projectId, QWidget* host)
    : m_scope(scope)
    , m_projectId(projectId)
    , m_host(host)
{
}

// popup() returns at once, so the menu lives on the heap and deletes itself on closing, and its
// actions copy the section or its id rather than keep the caller's reference. They also capture
// `this`, so this object must still exist when one is chosen. Hiding is offered without canEdit
// because it changes a view preference, not the section.
void ProjectSectionActions::openMenu(const SectionEntry& section, bool canEdit, const QPoint& at) const
{
    auto* menu = new QMenu(m_host);
    menu->setObjectName(QStringLiteral("sectionMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (canEdit)
        menu->addAction(QStringLiteral("Переименовать"), m_host, [this, section] { rename(section); });
    menu->addAction(QStringLiteral("Скрыть раздел"), m_host, [this, id = section.id] { setHidden(id, true); });
    if (canEdit)
        menu->addAction(QStringLiteral("Удалить"), m_host, [this, section] { remove(section); });
    menu->popup(at);
}

void ProjectSectionActions::rename(const SectionEntry& section) const
{
    NamePromptOptions options;
    options.title = QStringLiteral("Переименовать раздел");
    options.initialText = section.name;
    options.submitLabel = QStringLiteral("Сохранить");
    // Runs when a name is entered, after rename() has returned, hence the copied id. It reaches
    // m_scope through `this`, so the object has to outlive the prompt.
    options.accept = [this, id = section.id](const QString& name) -> std::optional<QString> {
        if (name.isEmpty())
            return QStringLiteral("Введите название раздела");
        try {
            m_scope.read(sectionControllerProvider)->renameSection(id, name);
        } catch (const UserFacingError& error) {
            // A user-facing error carries its own text for the prompt; other exceptions are logged
            // and replaced by the general failure text.
            return error.message();
        } catch (const std::exception& error) {
            qWarning() << "renaming a section failed:" << error.what();
            return saveFailedText();
        }
        return std::nullopt;
    };
    showNamePrompt(m_host, options, [](std::optional<QString>) {});
}

void ProjectSectionActions::remove(const SectionEntry& section) const
{
    ModalRoute* route = showConfirmDialog(m_host, QStringLiteral("Удалить раздел?"),
                                          QStringLiteral("Раздел «") + section.name
                                              + QStringLiteral("» будет удалён. Задачи останутся в проекте без раздела."),
                                          QStringLiteral("Удалить"), AppButtonVariant::Danger);
    // Without a route there is no answer to wait for, and nothing is deleted.
    if (!route)
        return;
    route->onFinished(m_host, [this, id = section.id](const QVariant& answer) {
        // An invalid QVariant converts to false, so a dialog that ends without an answer deletes
        // nothing.
        if (answer.toBool())
            runUserWrite(m_host, [&] { m_scope.read(sectionControllerProvider)->deleteSection(id); });
    });
}

void ProjectSectionActions::setHidden(const QString& sectionId, bool hidden) const
{
    runUserWrite(m_host, [&] { m_scope.read(projectViewPrefsControllerProvider)->setSectionHidden(m_projectId, sectionId, hidden); });
}

// An absent sectionId is passed on as it is and stands for the group of tasks without a section.
void ProjectSectionActions::setCollapsed(const std::optional<QString>& sectionId, bool collapsed) const
{
    runUserWrite(m_host, [&] {
        m_scope.read(projectViewPrefsControllerProvider)->setSectionCollapsed(m_projectId, sectionId, collapsed);
    });
}

void ProjectSectionActions::add() const
{
    NamePromptOptions options;
    options.title = QStringLiteral("Новый раздел");
    options.submitLabel = QStringLiteral("Создать");
    // The prompt may outlive this object (the project menu makes one for a single add).
    options.accept = [&scope = m_scope, projectId = m_projectId](const QString& name) -> std::optional<QString> {
        // Unlike rename(), an empty name is no error here: no section is created and no message is
        // returned.
        if (name.isEmpty())
            return std::nullopt;
        try {
            scope.read(sectionControllerProvider)->createSection(projectId, name);
        } catch (const UserFacingError& error) {
            return error.message();
        } catch (const std::exception& error) {
            qWarning() << "adding a section failed:" << error.what();
            return saveFailedText();
        }
        return std::nullopt;
    };
    showNamePrompt(m_host, options, [](std::optional<QString>) {});
}

// Stores the dragged order with the hidden sections after it, since the page could not drag what
// it does not show. With sections A, B, C, B hidden and a visible order of C, A, the stored order
// is C, A, B.
void ProjectSectionActions::reorder(const QStringList& visibleOrder, const QList<SectionEntry>& sections) const
{
    QStringList ids = visibleOrder;
    const auto& hidden = hiddenSectionsProvider.watch(m_scope, m_projectId)->value();
    for (const SectionEntry& section : sections) {
        // Hidden ids are added once their set has data, in the order of `sections`; the last test
        // keeps an id already in the list from appearing twice.
        if (hidden.hasData() && hidden.value().contains(section.id) && !ids.contains(section.id))
            ids.append(section.id);
    }
    runUserWrite(m_host, [&] { m_scope.read(sectionControllerProvider)->reorderSections(ids); });
}

} // namespace korvane
