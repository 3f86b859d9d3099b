/*
 * Builds the popup menu of one project, runs the chosen action and fills in the project callbacks
 * of the shell. A fresh ProjectMenuState decides the rows, and a triggered row calls
 * runProjectAction with the copies of the project and shell actions taken when the menu was built.
 * Hosts are watched through QPointer, because menus, snack buttons and dialog answers arrive after
 * the opening call has returned. The scope is captured by reference instead, so it has to outlive
 * the menus, dialogs and shell callbacks made here. Deleting takes several such steps; most other
 * actions finish or open their dialog within the call.
 */
#include "app/project_actions_menu.h"

#include "database/daos/pinned_info_dao.h"
#include "database/daos/project_dao.h"
#include "database/korvane_database.h"
#include "features/auth/application/current_user.h"
#include "features/members/presentation/members_sheet.h"
#include "features/project_info/presentation/pinned_info_block.h"
#include "shared/widgets/confirm_dialog.h"
#include "features/project_info/application/pinned_info_providers.h"
#include "features/project_info/presentation/pinned_info_editor.h"
#include "features/projects/application/project_controller.h"
#include "features/projects/application/project_csv_exporter.h"
#include "features/projects/application/project_csv_file.h"
#include "features/projects/application/project_delete_gate.h"
#include "features/projects/application/project_providers.h"
#include "features/projects/application/project_view_prefs.h"
#include "features/projects/domain/project_view_prefs_codec.h"
#include "shared/widgets/name_prompt_dialog.h"
#include "features/projects/presentation/project_form_dialog.h"
#include "features/projects/presentation/project_section_actions.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/application/settings_repository.h"
#include "shared/widgets/app_icon.h"
#include "features/tasks/application/section_controller.h"
#include "features/tasks/presentation/task_assignee_row.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/templates/application/template_controller.h"
#include "features/templates/application/template_providers.h"
#include "features/templates/presentation/template_gallery.h"
#include "database/database_providers.h"
#include "shared/theme/app_colors.h"
#include "shared/util/user_facing_error.h"
#include "shared/util/web_app_link.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/user_write.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QStyleOptionMenuItem>

namespace korvane {

namespace {

// The key that links buildProjectActionsMenu, which marks the entries, to the popup, which reads
// the mark while painting. An action without the property, such as a separator, yields an invalid
// QVariant that converts to false and keeps its normal colours.
const char* const kDangerProperty = "korvaneDanger";

// QAction has no text colour of its own, so the popup changes the style option that QMenu prepares
// for each row it paints.
class ActionsMenuPopup : public QMenu
{
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override
    {
        // The base call fills in the whole option, palette included, so the recolouring has to
        // follow it or it would be overwritten.
        QMenu::initStyleOption(option, action);
        if (action && action->property(kDangerProperty).toBool()) {
            // Styles differ in the palette role they draw a menu label with, and a selected row
            // may use HighlightedText. Setting all four keeps the danger colour in either state.
            for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText,
                                                   QPalette::HighlightedText})
                option->palette.setColor(role, AppColors::danger());
        }
    }
};

AppIcon iconFor(ProjectAction action, const ProjectMenuState& state)
{
    switch (action) {
    case ProjectAction::Rename: return AppIcon::Edit;
    // The icon follows what the click leads to, not the present state: a favourite gets Star
    // because the click clears the flag, any other project gets StarFilled.
    case ProjectAction::Favorite: return state.isFavorite ? AppIcon::Star : AppIcon::StarFilled;
    case ProjectAction::EditInfo: return AppIcon::EventNote;
    case ProjectAction::AddSection: return AppIcon::Plus;
    case ProjectAction::Members: return AppIcon::Person;
    case ProjectAction::CopyLink: return AppIcon::Copy;
    case ProjectAction::GuestAccess: return AppIcon::Link;
    case ProjectAction::ViewActivity: return AppIcon::BarChart;
    case ProjectAction::ExportCsv: return AppIcon::Grid;
    case ProjectAction::SaveTemplate: return AppIcon::Folder;
    case ProjectAction::BrowseTemplates: return AppIcon::Dashboard;
    case ProjectAction::ToggleDashboard: return AppIcon::BarChart;
    case ProjectAction::ToggleArchive: return AppIcon::Archive;
    case ProjectAction::Duplicate: return AppIcon::Copy;
    case ProjectAction::Delete: return AppIcon::Delete;
    }
    // The switch has no default label, so a compiler can warn when a new ProjectAction lacks an
    // icon; this return covers values outside the listed ones.
    return AppIcon::Dot;
}

// Drops the message when there is no host. A QPointer turns null once its widget is destroyed, so
// callers can pass a guard straight in.
void say(QWidget* host, const QString& message)
{
    if (host)
        AppSnack::show(host, message);
}

// Does nothing when the shell has not set a navigate callback, so an action still completes its
// own work without a router.
void go(const ShellActions& actions, const QString& location)
{
    if (actions.navigate)
        actions.navigate(location);
}

// Takes whatever the membership provider holds at this moment, without waiting for it. An empty
// list can mean either no members or not loaded yet, and `loaded` tells the two apart.
QList<ProjectMemberRow> loadedMembers(ProviderScope& scope, const QString& projectId, bool* loaded = nullptr)
{
    const AsyncValue<QList<ProjectMemberRow>>& all = scope.read(allProjectMembersProvider)->value();
    if (loaded)
        *loaded = all.hasData();
    return all.hasData() ? membersOf(all.value(), projectId) : QList<ProjectMemberRow>();
}

// Puts the CSV on the clipboard at once and offers saving to a file as a follow-up in the snack.
void exportCsv(QWidget* host, ProviderScope& scope, const ProjectEntry& project)
{
    const QString csv = ProjectCsvExporter(*scope.read(databaseProvider)).buildCsv(project.id);
    QGuiApplication::clipboard()->setText(csv);
    QPointer<QWidget> guard(host);
    const QString suggested = project.name + QStringLiteral(".csv");
    // The button may be pressed later, so the callback owns its copy of the text. The file
    // therefore matches the clipboard copy even if the project has changed since.
    AppSnack::show(host, QStringLiteral("CSV скопирован в буфер обмена"),
                   SnackAction{QStringLiteral("Сохранить файл"), [guard, csv, suggested] {
                                   if (!guard)
                                       return;
                                   const QString path = QFileDialog::getSaveFileName(
                                       guard, QStringLiteral("Сохранить CSV"), suggested, QStringLiteral("CSV (*.csv)"));
                                   // An empty path means the file dialog was cancelled, which
                                   // needs no message.
                                   if (path.isEmpty())
                                       return;
                                   if (!saveCsvFile(path, csv))
                                       AppSnack::show(guard, QStringLiteral("Не удалось сохранить файл"));
                               }},
                   4000);
}

// Works in three stages: the confirmation dialog, the gate's role check, and then the write with
// the navigation. The function returns after opening the dialog, so the later stages run from
// callbacks with their own copies of the arguments.
void deleteProject(QWidget* host, ProviderScope& scope, const ShellActions& actions, const ProjectEntry& project,
                   const QString& leaveTo)
{
    ModalRoute* route = showConfirmDialog(host, QStringLiteral("Удалить проект?"),
                                          QStringLiteral("Проект «") + project.name
                                              + QStringLiteral("» и все его задачи будут удалены."),
                                          QStringLiteral("Удалить"), AppButtonVariant::Danger);
    if (!route)
        return;
    // The answer and the role check report into the window: the menu button that
    // opened the dialog may be rebuilt by a live change meanwhile.
    QPointer<QWidget> guard(host->window());
    route->onFinished(route, [guard, &scope, actions, project, leaveTo](const QVariant& answer) {
        // A dialog closed without an answer gives an invalid QVariant, which converts to false and
        // so deletes nothing.
        if (!answer.toBool() || !guard)
            return;
        // The user and the memberships are read after the confirmation, so the gate judges the
        // rights as they stand then and not as they stood when the menu opened.
        const std::optional<QString> userId = currentUserId();
        scope.read(projectDeleteGateProvider)
            ->check(project, loadedMembers(scope, project.id), userId, guard,
                    [guard, &scope, actions, project, leaveTo](const std::optional<QString>& refusal) {
                        // The answer may come after the window, and the account with it, is gone.
                        if (!guard)
                            return;
                        // A refusal carries the text to show; an empty optional means the deletion
                        // may go ahead.
                        if (refusal) {
                            say(guard, *refusal);
                            return;
                        }
                        const bool deleted = runUserWrite(
                            guard, [&] { scope.read(projectControllerProvider)->deleteProject(project.id); });
                        // Leaves the page only after a successful write, so a failed deletion
                        // keeps the user on the project. The guard is tested again because the
                        // window could have gone during the write.
                        if (deleted && guard)
                            go(actions, leaveTo);
                    });
    });
}

} // namespace

// Combines three sources: the flags of the passed entry as they are, the dashboard setting and
// note from storage, and the rights from the loaded memberships. A stale entry therefore gives
// stale favourite, archive and event flags.
ProjectMenuState readProjectMenuState(ProviderScope& scope, const ProjectEntry& project)
{
    ProjectMenuState state;
    state.isFavorite = project.isFavorite;
    state.isArchived = project.isArchived;
    state.isEvent = project.isEvent;
    // A failed read is logged and leaves the fields not yet assigned at their defaults, so the
    // menu can still open.
    try {
        state.dashboardHidden =
            parseDashboardHidden(scope.read(settingsRepositoryProvider)->readValue(dashboardHiddenKey(project.id)));
        const auto note = scope.read(pinnedInfoDaoProvider)->findForProject(project.id);
        // A note of nothing but whitespace counts as no note: a body of two spaces and a line
        // break trims to an empty string.
        state.hasNote = note && !note->body.trimmed().isEmpty();
    } catch (const std::exception& error) {
        qWarning() << "reading the project menu state failed:" << error.what();
    }
    const std::optional<QString> userId = currentUserId();
    bool loaded = false;
    const QList<ProjectMemberRow> members = loadedMembers(scope, project.id, &loaded);
    // Editing stays off until the memberships have loaded, even for the project's own user, since
    // an empty list proves nothing yet.
    state.canEditProject = loaded && canEditProject(project, members, userId);
    // Unlike the line above, this does not wait for the memberships; before they load, the role is
    // worked out from an empty list and the project's userId.
    state.canEditNote = canEditPinnedInfo(projectRoleOf(userId, project.userId, members), project.userId);
    return state;
}

// Returns as soon as the menu is on screen, without waiting for a choice, or null when there is no
// host. The menu deletes itself on closing, so a caller that keeps the pointer should hold it in a
// QPointer.
QMenu* openProjectActionsMenu(QWidget* host, ProviderScope& scope, const ShellActions& actions,
                              const ProjectEntry& project, const QPoint& at, const QString& leaveTo)
{
    QMenu* menu = buildProjectActionsMenu(host, scope, actions, project, leaveTo);
    if (menu)
        menu->popup(at);
    return menu;
}

QMenu* buildProjectActionsMenu(QWidget* host, ProviderScope& scope, const ShellActions& actions,
                               const ProjectEntry& project, const QString& leaveTo)
{
    if (!host)
        return nullptr;
    // The state is read once per menu. Changes that arrive while it is open do not alter its rows.
    const ProjectMenuState state = readProjectMenuState(scope, project);
    auto* menu = new ActionsMenuPopup(host);
    menu->setObjectName(QStringLiteral("projectActionsMenu"));
    // Closing the menu destroys it. One that is built but not shown lives until its parent, the
    // host, is destroyed or someone deletes it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setToolTipsVisible(true);
    QPointer<QWidget> guard(host);
    for (const ProjectMenuItem& item : projectMenuItems(state)) {
        if (item.dividerBefore)
            menu->addSeparator();
        QAction* entry = menu->addAction(appQIcon(iconFor(item.action, state),
                                                   item.danger ? AppColors::danger() : AppColors::textSecondary()),
                                         item.label);
        entry->setProperty(kDangerProperty, item.danger);
        // The object name is the visible label, so anything that finds an entry by name depends on
        // the label's wording.
        entry->setObjectName(item.label);
        // Everything but the scope is copied, since the caller's references may be gone by the
        // time of the click. With the menu as context the connection ends together with it.
        QObject::connect(entry, &QAction::triggered, menu, [guard, &scope, actions, item, project, leaveTo] {
            if (guard)
                runProjectAction(guard, scope, actions, item.action, project, leaveTo);
        });
    }
    return menu;
}

void runProjectAction(QWidget* host, ProviderScope& scope, const ShellActions& actions, ProjectAction action,
                      const ProjectEntry& project, const QString& leaveTo)
{
    const QString quoted = QStringLiteral("Проект «") + project.name + QStringLiteral("»");
    // The handlers below cover what runs within this call. Work that a dialog or snack starts
    // later, such as the deletion after its confirmation, happens outside this try block.
    try {
        ProjectController& controller = *scope.read(projectControllerProvider);
        switch (action) {
        case ProjectAction::Rename:
            editProjectWithForm(host, scope, project.id);
            break;
        case ProjectAction::Favorite: {
            ProjectChanges changes;
            // Inverts the value in the copied entry, not the stored one. With a menu opened on a
            // non-favourite, the click writes true even if the flag was set elsewhere meanwhile.
            changes.isFavorite = !project.isFavorite;
            controller.updateProject(project.id, changes);
            break;
        }
        case ProjectAction::EditInfo:
            showPinnedInfoEditor(host, scope, project.id);
            break;
        case ProjectAction::AddSection:
            ProjectSectionActions(scope, project.id, host).add();
            break;
        case ProjectAction::Duplicate: {
            // The result is the id of the new project, which is opened right away; an empty id
            // means there is nothing to open and the page stays.
            const QString copy = controller.duplicateProject(project.id);
            if (!copy.isEmpty())
                go(actions, QStringLiteral("/projects/") + copy);
            break;
        }
        case ProjectAction::Members:
            showMembersSheet(host, scope, project.id, project.userId);
            break;
        case ProjectAction::CopyLink:
            QGuiApplication::clipboard()->setText(webAppLink(actions.webAppBaseUrl, QStringLiteral("p"), project.id));
            say(host, QStringLiteral("Ссылка скопирована - откроется у участников проекта"));
            break;
        case ProjectAction::GuestAccess:
            go(actions, QStringLiteral("/projects/") + project.id + QStringLiteral("/guest"));
            break;
        case ProjectAction::ViewActivity:
            // The feed narrowed to this project.
            if (actions.openProjectActivity)
                actions.openProjectActivity(project.id);
            else
                go(actions, QStringLiteral("/reports"));
            break;
        case ProjectAction::ExportCsv:
            exportCsv(host, scope, project);
            break;
        case ProjectAction::SaveTemplate: {
            const ProjectTemplate saved = scope.read(templateControllerProvider)->saveFromProject(project);
            say(host, QStringLiteral("Шаблон «") + saved.name + QStringLiteral("» сохранён"));
            break;
        }
        case ProjectAction::BrowseTemplates:
            // Passes the project along, whereas the shell's openTemplateGallery opens the same
            // gallery with no project.
            showTemplateGallery(host, scope, project, actions.navigate);
            break;
        case ProjectAction::ToggleDashboard: {
            // This flag is kept in the settings and not in the entry, so it is read again at the
            // click and then inverted.
            const bool hidden = readProjectMenuState(scope, project).dashboardHidden;
            scope.read(projectViewPrefsControllerProvider)->setDashboardHidden(project.id, !hidden);
            break;
        }
        case ProjectAction::ToggleArchive: {
            ProjectChanges changes;
            changes.isArchived = !project.isArchived;
            controller.updateProject(project.id, changes);
            // The entry still holds the value from before the write. True means the project has
            // just been restored and the page stays; false means it has just been archived, so the
            // page is left for `leaveTo`.
            if (project.isArchived) {
                say(host, quoted + QStringLiteral(" восстановлен"));
            } else {
                say(host, quoted + QStringLiteral(" в архиве - раздел «Проекты» внизу"));
                go(actions, leaveTo);
            }
            break;
        }
        case ProjectAction::Delete:
            // Returns while the confirmation is still open; the result is reported from its
            // callbacks.
            deleteProject(host, scope, actions, project, leaveTo);
            break;
        }
    } catch (const UserFacingError& error) {
        say(host, error.message());
    } catch (const std::exception& error) {
        // The log gets the technical cause and the user a fixed text. A UserFacingError is caught
        // first because its own message is meant to be shown.
        qWarning() << "project action failed:" << error.what();
        say(host, QStringLiteral("Не удалось сохранить изменения"));
    }
}

namespace {

// The members sheet of a project, over `host`; the sheet still opens when the
// project's owner cannot be read.
void showMembersOf(QWidget* host, ProviderScope& scope, const QString& projectId)
{
    std::optional<QString> owner;
    try {
        // An unknown id leaves the owner empty, just as a failed read does.
        if (const auto project = scope.read(databaseProvider)->projectDao().findById(projectId))
            owner = project->userId;
    } catch (const std::exception& error) {
        qWarning() << "reading the project's owner failed:" << error.what();
    }
    showMembersSheet(host, scope, projectId, owner);
}

} // namespace

void installProjectShellActions(ShellActions& actions, ProviderScope& scope, std::function<QWidget*()> window)
{
    // Keeps the memberships loaded so the menu knows the user's rights at once.
    scope.read(allProjectMembersProvider);
    // "Пригласить участников" in the assignee picker opens the members panel.
    TaskAssigneeRow::setInviteHandler(&showMembersOf);
    // Copied before the assignments below, and the callbacks use this copy. The caller must
    // therefore set navigate, webAppBaseUrl and openProjectActivity before this call; values
    // assigned later do not reach the project menu.
    const ShellActions base = actions;
    // The window is asked for at each use, so one that is created or replaced after installation
    // is still found. A null window makes the callback do nothing.
    actions.openProjectMembers = [&scope, window](const QString& id) {
        if (QWidget* host = window())
            showMembersOf(host, scope, id);
    };
    actions.projectInfoBlock = [&scope](const QString& id, bool compact, QWidget* parent) -> QWidget* {
        return new PinnedInfoBlock(scope, id, compact, parent);
    };
    actions.createProject = [&scope, window, navigate = base.navigate] {
        if (QWidget* host = window())
            createAndOpenProject(host, scope, navigate);
    };
    actions.editProject = [&scope, window](const QString& id) {
        if (QWidget* host = window())
            editProjectWithForm(host, scope, id);
    };
    actions.openTemplateGallery = [&scope, window, navigate = base.navigate] {
        if (QWidget* host = window())
            showTemplateGallery(host, scope, std::nullopt, navigate);
    };
    // Nothing is caught here, unlike in runProjectAction, so an exception from the update reaches
    // whoever called the callback.
    actions.renameProject = [&scope](const QString& id, const QString& name) {
        ProjectChanges changes;
        changes.name = name;
        scope.read(projectControllerProvider)->updateProject(id, changes);
    };
    // The host comes from the caller here, and a project archived or deleted through this menu
    // leads to the browse page.
    actions.openProjectMenu = [&scope, base](QWidget* host, const ProjectEntry& project, const QPoint& at) {
        ShellActions withForm = base;
        return openProjectActionsMenu(host, scope, withForm, project, at, QStringLiteral("/browse"));
    };
}

} // namespace korvane
