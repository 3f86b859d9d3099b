/*
 * Builds the action menu of one project, shows it and carries out the chosen action through the
 * ShellActions callbacks. populate creates the items and pairs each with its action, and open
 * connects each pair to run, which works on the copy of the project taken when the menu opened. An
 * unset callback makes its action do nothing or fall back to another path. The host may disappear
 * while a dialog waits for the user, so it is held by a QPointer and tested again before anything
 * further is done.
 */
#include "features/navigation/presentation/project_menu.h"

#include "features/shell/domain/shell_shortcuts.h"
#include "shared/widgets/app_icon.h"
#include "shared/theme/app_colors.h"

#include <QDebug>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QStyleOptionMenuItem>

namespace korvane {

namespace {

// Links the two halves of the danger colouring: populate sets this property and ProjectMenuPopup
// reads it while drawing. A menu of another class carries the mark but draws the label in the
// normal colour.
const char* const kDangerProperty = "korvaneDanger";

// Every role a menu item's label may be drawn with.
void setLabelColour(QPalette& palette, const QColor& colour)
{
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText,
                                           QPalette::HighlightedText})
        palette.setColor(role, colour);
}

// A menu that draws items marked as dangerous with their label in the danger colour.
class ProjectMenuPopup : public QMenu
{
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override
    {
        // The base call fills the option, palette included, so the danger colour has to be applied
        // after it or it would be overwritten.
        QMenu::initStyleOption(option, action);
        if (action && action->property(kDangerProperty).toBool())
            setLabelColour(option->palette, AppColors::danger());
    }
};

} // namespace

ProjectMenu::ProjectMenu(QWidget* host, ShellActions actions, std::function<QString()> currentPath)
    : m_host(host)
    , m_actions(std::move(actions))
    , m_currentPath(std::move(currentPath))
{
}

// The returned pairs leave out the separators, so a caller can connect every entry. The menu owns
// the actions, and the pointers are valid only while it lives.
QList<std::pair<QAction*, ProjectMenuAction>> ProjectMenu::populate(QMenu& menu, const ProjectEntry& project)
{
    const QColor normal = AppColors::textSecondary();
    QList<std::pair<QAction*, ProjectMenuAction>> items;
    const auto add = [&](AppIcon icon, const QString& label, ProjectMenuAction action, const QColor& color) {
        QAction* item = menu.addAction(appQIcon(icon, color), label);
        items.append({item, action});
        return item;
    };
    add(AppIcon::Edit, QStringLiteral("Изменить"), ProjectMenuAction::Edit, normal);
    // The label names the change while the icon shows the present state: a favourite gets the
    // filled star and the offer to remove it. run negates the same flag, so both must read it the
    // same way.
    add(project.isFavorite ? AppIcon::StarFilled : AppIcon::Star,
        project.isFavorite ? QStringLiteral("Убрать из избранного") : QStringLiteral("В избранное"),
        ProjectMenuAction::ToggleFavorite, normal);
    add(AppIcon::Copy, QStringLiteral("Дублировать"), ProjectMenuAction::Duplicate, normal);
    add(AppIcon::Link, QStringLiteral("Скопировать ссылку"), ProjectMenuAction::CopyLink, normal);
    menu.addSeparator();
    add(AppIcon::BarChart, QStringLiteral("Посмотреть активность"), ProjectMenuAction::ViewActivity, normal);
    add(AppIcon::Archive, QStringLiteral("Архивировать"), ProjectMenuAction::Archive, normal);
    menu.addSeparator();
    add(AppIcon::Delete, QStringLiteral("Удалить"), ProjectMenuAction::Delete, AppColors::danger())
        ->setProperty(kDangerProperty, true);
    // Text colours come from the palette, so a dangerous item can draw its own.
    QPalette palette = menu.palette();
    setLabelColour(palette, AppColors::textPrimary());
    menu.setPalette(palette);
    // No text colour is set in the sheet, because one given here would take precedence over the
    // palette that tells the delete item apart. %2 is used twice, giving the frame and the
    // separators the same colour.
    menu.setStyleSheet(QStringLiteral("QMenu { background: %1; border: 1px solid %2; border-radius: 8px; padding: 4px; }"
                                      "QMenu::item { padding: 6px 16px 6px 8px; border-radius: 6px; }"
                                      "QMenu::item:selected { background: %3; }"
                                      "QMenu::separator { height: 1px; background: %2; margin: 4px 6px; }")
                           .arg(AppColors::bgElevated().name(), AppColors::border().name(),
                                AppColors::surfaceHover().name()));
    return items;
}

// Returns null without a host, the window's own menu when openProjectMenu is set, and otherwise a
// new popup. popup() does not wait for a choice, and the menu deletes itself on closing, so a
// caller must not keep the plain pointer beyond that.
QMenu* ProjectMenu::open(const ProjectEntry& project, const QPoint& globalPosition)
{
    if (!m_host)
        return nullptr;
    if (m_actions.openProjectMenu)
        return m_actions.openProjectMenu(m_host, project, globalPosition);
    // Not modal: the lists behind may rebuild while it is open.
    auto* menu = new ProjectMenuPopup(m_host);
    menu->setObjectName(QStringLiteral("projectMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& [item, action] : populate(*menu, project)) {
        // shared_from_this needs this object to be owned by a shared_ptr already; otherwise it
        // throws. The captured self keeps the ProjectMenu alive as long as the connection exists,
        // and the project is captured by value because the caller's reference may be gone by the
        // time an item is clicked.
        QObject::connect(item, &QAction::triggered, menu,
                         [self = shared_from_this(), action, project] { self->run(action, project); });
    }
    menu->popup(globalPosition);
    return menu;
}

void ProjectMenu::run(ProjectMenuAction action, const ProjectEntry& project)
{
    if (!m_host)
        return;
    const QString& id = project.id;
    const QString quotedName = QStringLiteral("Проект «") + project.name + QStringLiteral("»");
    // Callbacks report failure by throwing, which skips the remaining steps of the case, so a
    // success message is never shown for a failed change. Exceptions not derived from
    // std::exception pass through to the caller.
    try {
        switch (action) {
        case ProjectMenuAction::Edit:
            edit(project);
            break;
        case ProjectMenuAction::ToggleFavorite:
            if (m_actions.setProjectFavorite)
                m_actions.setProjectFavorite(id, !project.isFavorite);
            break;
        case ProjectMenuAction::Duplicate:
            // An empty result from duplicateProject means no copy was made, and then nothing is
            // announced.
            if (m_actions.duplicateProject && !m_actions.duplicateProject(id).isEmpty())
                say(quotedName + QStringLiteral(" дублирован"));
            break;
        case ProjectMenuAction::CopyLink:
            if (m_actions.copyToClipboard) {
                // The base address is joined as it stands, so id "7" yields the base followed by
                // "/p/7".
                m_actions.copyToClipboard(m_actions.webAppBaseUrl + QStringLiteral("/p/") + id);
                say(QStringLiteral("Ссылка на проект скопирована"));
            }
            break;
        case ProjectMenuAction::ViewActivity:
            if (m_actions.openProjectActivity)
                m_actions.openProjectActivity(id);
            else if (m_actions.navigate)
                m_actions.navigate(QStringLiteral("/reports"));
            break;
        case ProjectMenuAction::Archive:
            if (m_actions.archiveProject) {
                // The archive call comes first: if it throws, the user stays on the project's page
                // and sees only the failure message.
                m_actions.archiveProject(id);
                leaveIfOpen(id);
                say(quotedName + QStringLiteral(" в архиве"));
            }
            break;
        case ProjectMenuAction::Delete:
            // The order of the tests matters. The question is asked only if deletion is possible,
            // and the host is tested last because it may have been destroyed while the question
            // was open.
            if (m_actions.deleteProject && m_actions.confirm
                && m_actions.confirm(QStringLiteral("Удалить проект?"),
                                     quotedName + QStringLiteral(" и все его задачи будут удалены."),
                                     QStringLiteral("Удалить"))
                && m_host) {
                m_actions.deleteProject(id);
                leaveIfOpen(id);
            }
            break;
        }
    } catch (const std::exception& error) {
        qWarning() << "project action failed:" << error.what();
        say(QStringLiteral("Не удалось сохранить изменения"));
    }
}

// Tries the project form, then the fallback, then a plain rename prompt, and stops at the first
// one available.
void ProjectMenu::edit(const ProjectEntry& project)
{
    if (m_actions.editProject) {
        m_actions.editProject(project.id);
        return;
    }
    if (m_editFallback) {
        m_editFallback();
        return;
    }
    if (!m_actions.renameProject)
        return;
    bool ok = false;
    const QString name = QInputDialog::getText(m_host, QStringLiteral("Изменить проект"), QStringLiteral("Название"),
                                               QLineEdit::Normal, project.name, &ok)
                             .trimmed();
    // The prompt runs its own event loop, so the host is tested again afterwards. A cancelled,
    // blank or unchanged name is ignored: " Home " entered for "Home" is trimmed to the same text
    // and renames nothing.
    if (ok && m_host && !name.isEmpty() && name != project.name)
        m_actions.renameProject(project.id, name);
}

// run calls this after an action, when the host may already be gone; the message is then dropped.
void ProjectMenu::say(const QString& message) const
{
    if (m_host && m_actions.showMessage)
        m_actions.showMessage(message);
}

void ProjectMenu::leaveIfOpen(const QString& projectId) const
{
    // Only the project's own pages: another id that merely starts alike stays open.
    if (!m_host || !m_currentPath || !m_actions.navigate)
        return;
    if (activeProjectId(m_currentPath()) == projectId)
        m_actions.navigate(QStringLiteral("/inbox"));
}

} // namespace korvane
