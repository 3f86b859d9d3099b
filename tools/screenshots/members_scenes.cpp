/*
 * Registers the screenshot scenes for a project's members sheet, its invite links, the link
 * dialogs and the join page. The scenes that show the project share one in-memory database and one
 * scripted backend, built the first time preview() is called and kept until the process ends. They
 * go through preview() first because it sets the current user again, then place a screen on the
 * stage, render it and open a sheet or dialog over it. The join scenes need none of that: showJoin
 * feeds a joiner with local lambdas that answer straight away.
 */
#include "members_scenes.h"
#include "project_page_actions.h"

#include "screenshot_registry.h"
#include "screenshot_stage.h"

#include "app/screen_hooks.h"
#include "database/daos/members_dao.h"
#include "database/daos/project_dao.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "features/invites/application/invite_providers.h"
#include "features/invites/application/link_secret_store.h"
#include "features/invites/application/project_joiner.h"
#include "features/invites/presentation/invite_link_form.h"
#include "features/invites/presentation/invite_links_section.h"
#include "features/invites/presentation/join_project_screen.h"
#include "features/link_sharing/presentation/link_secret_dialog.h"
#include "features/members/application/members_providers.h"
#include "shared/backend/remote_calls.h"
#include "features/members/presentation/members_sheet.h"
#include "features/projects/presentation/project_detail_screen.h"
#include "features/settings/application/settings_repository.h"
#include "features/navigation/presentation/shell_actions_provider.h"
#include "features/sync/domain/power_sync_schema.h"
#include "shared/backend/backend_error.h"
#include "shared/backend/current_user.h"
#include "shared/backend/in_memory_secret_store.h"
#include "database/database_providers.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/plain_scroll_area.h"

#include <QDateTime>
#include <QJsonArray>
#include <QLineEdit>
#include <QScrollArea>
#include <QUuid>
#include <QVBoxLayout>

namespace korvane {

namespace {

// One id for both the current user and the creator of the seeded project, so the page opens as its
// owner unless a scene switches user.
const QString kMe = QStringLiteral("preview-anna");

// Backend answers for the previews: a project with three invite links, or a
// backend out of reach.
class PreviewRemoteCalls : public RemoteCalls
{
public:
    // Checked before noLinks in rpc(), so with both set the call fails instead of returning an
    // empty list.
    bool offline = false;
    // Turns the link list into an empty array while the backend still answers.
    bool noLinks = false;

    // Table reads return no rows whatever the two flags say; being offline is played out in rpc()
    // alone.
    QCoro::Task<QJsonArray> select(QString, QStringList, QList<RestFilter>, std::optional<int>) override
    {
        co_return QJsonArray();
    }

    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject) override
    {
        // Thrown inside a coroutine, so the error is kept in the task and comes out where the
        // caller awaits it, not at the call.
        if (offline)
            throw BackendError::network(QStringLiteral("preview"));
        // Calls by any other name get an empty array too, so a new remote call made by these
        // screens needs its own branch here before it can show data.
        if (name != QLatin1String("list_project_invite_links") || noLinks)
            co_return QJsonArray();
        // The end of the twelfth day from today in local time, written as UTC. In a UTC+3 zone
        // 23:59:59 becomes 20:59:59 with a Z. Counting from today keeps the link unexpired
        // whenever the scenes are run.
        const QString soon = QDateTime(QDate::currentDate().addDays(12), QTime(23, 59, 59)).toUTC().toString(Qt::ISODate);
        // Each row shows another state: 3 of 10 uses behind a password, a viewer link with an
        // expiry, an inactive link nobody used, and one marked legacy without a token suffix. A
        // key left out of a row reads as undefined from QJsonObject, so absence is part of the
        // sample.
        co_return QJsonArray{
            QJsonObject{{"id", "link-team"}, {"role", "member"}, {"is_active", true}, {"use_count", 3},
                        {"max_uses", 10}, {"label", "Для бригады"}, {"token_suffix", "k7Qe"}, {"has_password", true}},
            QJsonObject{{"id", "link-family"}, {"role", "viewer"}, {"is_active", true}, {"use_count", 2},
                        {"expires_at", soon}, {"label", "Родителям посмотреть"}, {"token_suffix", "Zp2m"}},
            QJsonObject{{"id", "link-paused"}, {"role", "member"}, {"is_active", false}, {"use_count", 0},
                        {"token_suffix", "9xVb"}},
            QJsonObject{{"id", "legacy"}, {"role", "member"}, {"is_active", true}, {"use_count", 5}, {"legacy", true}},
        };
    }
};

// Owns everything the project scenes stand on. The order of the fields matters: each of the
// connection, the database and the settings is built from a reference to a field above it, and C++
// initialises in declaration order and destroys in reverse. The scope comes after them, so it goes
// away before the database it points to.
struct MembersPreview
{
    // SQLite keeps a ":memory:" database without a file, so the data starts empty in each process
    // and vanishes with this object.
    std::unique_ptr<SyncDatabase> sync = SyncDatabase::open(QStringLiteral(":memory:"), powerSyncSchema());
    std::unique_ptr<QueryConnection> connection = std::make_unique<QueryConnection>(*sync);
    std::unique_ptr<KorvaneDatabase> database = std::make_unique<KorvaneDatabase>(*connection);
    // Held by its concrete type so that showSection can flip the flags.
    std::shared_ptr<PreviewRemoteCalls> remote = std::make_shared<PreviewRemoteCalls>();
    InMemorySecretStore secrets;
    std::unique_ptr<SettingsRepository> settings = std::make_unique<SettingsRepository>(*database);
    ProviderScope scope;
    QString projectId;

    MembersPreview()
    {
        // Comes first because the members and tasks below are all attached to the id it returns.
        projectId = database->projectDao().createProjectWithOptions(QStringLiteral("Ремонт кухни"),
                                                                    QStringLiteral("#FFB84D"), false, false, kMe);
        MembersDao& members = database->membersDao();
        // Writes a profile for each person but a membership only for those who are not the owner.
        // For kMe with "owner" just the profile is stored; for preview-dmitry with "admin" both
        // are.
        const auto add = [&](const QString& id, const QString& role, const QString& name, const QString& email) {
            if (role != QLatin1String("owner"))
                members.addMember(projectId, id, role);
            members.upsertMemberProfile(id, MemberProfileFields{email, name, std::nullopt});
        };
        add(kMe, QStringLiteral("owner"), QStringLiteral("Анна Смирнова"), QStringLiteral("anna@example.ru"));
        add(QStringLiteral("preview-dmitry"), QStringLiteral("admin"), QStringLiteral("Дмитрий Орлов"),
            QStringLiteral("d.orlov@example.ru"));
        add(QStringLiteral("preview-sergey"), QStringLiteral("member"), QStringLiteral("Сергей (прораб)"),
            QStringLiteral("sergey.master@example.ru"));
        // The null name leaves the e-mail as the one thing that identifies this member.
        add(QStringLiteral("preview-olga"), QStringLiteral("member"), QString(), QStringLiteral("olga.design@example.ru"));
        add(QStringLiteral("preview-mama"), QStringLiteral("viewer"), QStringLiteral("Мама"), QStringLiteral("mama@example.ru"));
        for (const QString& title : {QStringLiteral("Согласовать смету с бригадой"), QStringLiteral("Купить плитку для фартука"),
                                     QStringLiteral("Заказать столешницу из камня"), QStringLiteral("Демонтаж старых шкафов")}) {
            // The ids are random on each run, so a scene that wants a particular task has to find
            // it some other way.
            TasksCompanion task = TasksCompanion::insert(QUuid::createUuid().toString(QUuid::WithoutBraces), title);
            task.projectId = Value<QString>(std::optional<QString>(projectId));
            task.userId = Value<QString>(std::optional<QString>(kMe));
            database->taskDao().createTask(task, {});
        }
        // The scope receives a plain pointer; ownership stays with the unique_ptr above.
        scope.overrideWithValue(databaseProvider, database.get());
        installScreenHooks(scope);
        // Converted to the base pointer the provider deals in, yet still the same object, so a
        // flag changed through data.remote reaches the widgets' next call.
        scope.overrideWithValue(remoteCallsProvider, std::shared_ptr<RemoteCalls>(remote));
        // The lambda asks for the current user when it is called instead of keeping an id, so the
        // store follows a scene that switches user later.
        scope.overrideWithValue(linkSecretStoreProvider,
                                std::make_shared<LinkSecretStore>(secrets, *settings, [] { return currentUserId(); }));
        auto actions = std::make_shared<ShellActions>();
        // Matches the e-mail in Anna's profile, and stays hers even in the scene that switches to
        // another member.
        actions->signedInEmail = [] { return std::optional<QString>(QStringLiteral("anna@example.ru")); };
        scope.overrideWithValue(shellActionsProvider, std::shared_ptr<const ShellActions>(actions));
    }
};

// The static is built on the first call, before the user is set, and shared afterwards, so
// whatever one scene changes in it is there for the next. Setting the user on each call undoes the
// switch made by members_sheet_viewer.
MembersPreview& preview()
{
    static MembersPreview data;
    setCurrentUserId(kMe);
    return data;
}

// The renovation's page with the panel opened over it.
MembersPreview& showProject(ScreenshotStage& stage)
{
    MembersPreview& data = preview();
    stage.setScreen(new ProjectDetailScreen(data.scope, projectPageActions(data.scope), data.projectId));
    // Rendered before returning, so the sheets and dialogs that callers open go over a page that
    // has already been drawn once.
    stage.render();
    return data;
}

// A page holding one block in the middle, as it stands in the panel.
void showBlock(ScreenshotStage& stage, QWidget* block)
{
    auto* page = new QWidget;
    // Lets a style sheet paint the background of a plain QWidget; the object name below gives such
    // a rule something to select.
    page->setAttribute(Qt::WA_StyledBackground);
    page->setObjectName(QStringLiteral("stageBlank"));
    auto* scroll = makePlainScrollArea(page);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(20, 32, 20, 32);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The stretches share the width 1:10:1 until this cap applies. With 1200 pixels to share, the
    // block would get 1000 but stops at 440, and the two sides split the other 760, which keeps it
    // centred.
    block->setMaximumWidth(440);
    row->addWidget(block, 10);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    scroll->setWidget(inner);
    // Makes the inner widget follow the viewport's width; without it the stretches would have no
    // spare room to divide.
    scroll->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    stage.setScreen(page);
}

// The flags must be set before the section is created and hold through render(), since the backend
// reads them at the moment of the call. They are cleared afterwards because the backend is shared
// with the other scenes.
void showSection(ScreenshotStage& stage, bool offline, bool empty)
{
    MembersPreview& data = preview();
    data.remote->offline = offline;
    data.remote->noLinks = empty;
    showBlock(stage, new InviteLinksSection(data.scope, data.projectId));
    stage.render();
    data.remote->offline = false;
    data.remote->noLinks = false;
}

// A join page whose backend answers `status` to every attempt (none: never answers).
void showJoin(ScreenshotStage& stage, std::optional<JoinStatus> status, const QString& typed = {})
{
    ProjectJoiner::Services services;
    // The status is captured by value because the lambda moves into the joiner and outlives this
    // function. The fallback merely gives it something to return when no status was passed, a case
    // in which start() is not called below.
    services.joinByToken = [status](QString, std::optional<QString>) -> QCoro::Task<JoinResult> {
        co_return JoinResult{status.value_or(JoinStatus::Invalid), std::nullopt};
    };
    services.joinByCode = [](QString, std::optional<QString>) -> QCoro::Task<QString> { co_return QString(); };
    services.refreshSync = []() -> QCoro::Task<> { co_return; };
    // Reports the project as not yet there, whatever id is asked about.
    services.projectArrived = [](const QString&) { return false; };
    auto joiner = std::make_shared<ProjectJoiner>(QStringLiteral("preview-token"), std::nullopt, std::move(services));
    auto* screen = new JoinProjectScreen(joiner);
    stage.setScreen(screen);
    if (status) {
        // Filled in before start(), so the attempt finds the password in the field. The
        // wrong-password scene passes "kitchen"; the others leave it empty.
        screen->passwordField()->setText(typed);
        screen->start();
    }
    stage.render();
}

} // namespace

void registerMembersScreenshotScenes(ScreenshotRegistry& registry)
{
    registry.add("members_sheet", [](ScreenshotStage& stage) {
        MembersPreview& data = showProject(stage);
        showMembersSheet(stage.window(), data.scope, data.projectId, kMe);
    });
    registry.add("members_sheet_viewer", [](ScreenshotStage& stage) {
        MembersPreview& data = preview();
        // Has to come after preview(), which makes Anna current, and before the page is built.
        // Calling showProject here would build the page as the owner.
        setCurrentUserId(QStringLiteral("preview-mama"));
        stage.setScreen(new ProjectDetailScreen(data.scope, projectPageActions(data.scope), data.projectId));
        stage.render();
        showMembersSheet(stage.window(), data.scope, data.projectId, kMe);
    });
    registry.add("invite_section", [](ScreenshotStage& stage) { showSection(stage, false, false); });
    registry.add("invite_section_empty", [](ScreenshotStage& stage) { showSection(stage, false, true); });
    registry.add("invite_section_offline", [](ScreenshotStage& stage) { showSection(stage, true, false); });
    registry.add("invite_form", [](ScreenshotStage& stage) {
        MembersPreview& data = showProject(stage);
        showInviteLinkForm(stage.window());
        if (auto* form = stage.window()->findChild<InviteLinkForm*>()) {
            // The fields are found by object name and used without a check, so a name changed in
            // the form must be changed here as well.
            form->findChild<QLineEdit*>(QStringLiteral("inviteNameField"))->setText(QStringLiteral("Для подрядчиков"));
            form->setExpiry(QDateTime(QDate::currentDate().addDays(14), QTime(23, 59, 59)));
            form->findChild<QLineEdit*>(QStringLiteral("inviteLimitField"))->setText(QStringLiteral("5"));
            form->findChild<QLineEdit*>(QStringLiteral("invitePasswordField"))->setText(QStringLiteral("kitchen"));
        }
        Q_UNUSED(data);
    });
    registry.add("invite_form_error", [](ScreenshotStage& stage) {
        showProject(stage);
        showInviteLinkForm(stage.window());
        if (auto* form = stage.window()->findChild<InviteLinkForm*>()) {
            // The unit after the number keeps this from parsing as a plain integer, and submit()
            // is called directly, without a click on the button.
            form->findChild<QLineEdit*>(QStringLiteral("inviteLimitField"))->setText(QStringLiteral("10 шт"));
            form->submit();
        }
    });
    registry.add("link_secret_dialog", [](ScreenshotStage& stage) {
        showProject(stage);
        showLinkSecretDialog(stage.window(), QStringLiteral("Ссылка создана"),
                             QStringLiteral("https://app.korvane.app/join#invite=Gk3vQ9rTz7bX2mWcLp8sYd4hNf6jKa1e"));
    });
    // Uses the same address as the scene above, so the pictures differ in the title and in what
    // NotStored changes.
    registry.add("link_secret_dialog_unsaved", [](ScreenshotStage& stage) {
        showProject(stage);
        showLinkSecretDialog(stage.window(), QStringLiteral("Ссылка обновлена"),
                             QStringLiteral("https://app.korvane.app/join#invite=Gk3vQ9rTz7bX2mWcLp8sYd4hNf6jKa1e"),
                             LinkTextKeeping::NotStored);
    });
    registry.add("join_busy", [](ScreenshotStage& stage) { showJoin(stage, std::nullopt); });
    registry.add("join_password", [](ScreenshotStage& stage) { showJoin(stage, JoinStatus::PasswordRequired); });
    registry.add("join_password_wrong",
                 [](ScreenshotStage& stage) { showJoin(stage, JoinStatus::PasswordInvalid, QStringLiteral("kitchen")); });
    registry.add("join_expired", [](ScreenshotStage& stage) { showJoin(stage, JoinStatus::Expired); });
}

} // namespace korvane
