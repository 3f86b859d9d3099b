/*
 * Runs an owner's and a viewer's device against a local backend process and checks what the
 * viewer's window does when the backend refuses an edit. Setup signs both up, uploads a project, a
 * task and the viewer's membership from the owner's device, then builds the app on the viewer's
 * database and sync client. The test starts only after the task has arrived on the viewer's
 * device, so the later edit has a server title to fall back to.
 */
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "database/daos/task_conflict_dao.h"
#include "features/auth/application/account_actions_provider.h"
#include "features/auth/presentation/fake_account_actions.h"
#include "features/shell/application/sync_connection.h"
#include "features/sync/application/korvane_connector.h"
#include "features/sync/application/sync_providers.h"
#include "features/tasks/application/task_controller.h"
#include "database/database_providers.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/snack_bar.h"
#include "support/shared_project_seed.h"
#include "support/sync_device.h"

#include <QTest>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The viewer's window, on a device that syncs with the loopback backend, and the
// owner's device beside it.
class SharedProjectViewerTest : public testing::Test
{
protected:
    // This is done in SetUp() because a failed assertion here keeps the test body from running,
    // which one in a constructor could not do.
    void SetUp() override
    {
        ASSERT_TRUE(backend.isRunning()) << backend.output().toStdString();
        // The tag goes into the ids and sign-up names, so they stay distinct from those of other
        // tests.
        tag = test::uniqueTestTag();
        task = tag + QStringLiteral("-t");
        const QString project = tag + QStringLiteral("-p");
        owner = std::make_unique<test::SyncDevice>(backend);
        viewer = std::make_unique<test::SyncDevice>(backend);
        owner->signUp(QStringLiteral("owner-%1@example.org").arg(tag));
        viewer->signUp(QStringLiteral("viewer-%1@example.org").arg(tag));
        const QString ownerId = test::signedInUserId(*owner);
        const QString viewerId = test::signedInUserId(*viewer);
        test::seedProject(*owner, project, ownerId);
        test::seedTask(*owner, task, QStringLiteral("Купить плитку"), project, ownerId);
        test::seedMember(*owner, tag + QStringLiteral("-m"), project, viewerId, QStringLiteral("viewer"));
        owner->connect();
        ASSERT_TRUE(owner->waitUntilUploaded());

        scope.overrideWithValue(databaseProvider, &viewer->db());
        scope.overrideWithValue(powerSyncProvider, &viewer->client());
        // The connector belongs to the viewer's device. The empty deleter lets the provider hold a
        // shared_ptr without ever deleting it.
        scope.overrideWithValue(powerSyncConnectorProvider,
                                std::shared_ptr<KorvaneConnector>(&viewer->connector(), [](auto*) {}));
        scope.overrideWithValue(accountActionsProvider, std::static_pointer_cast<AccountActions>(actions));
        KorvaneAppOptions options;
        options.runSideJobs = false;
        app = std::make_unique<KorvaneApp>(scope, auth, nullptr, options);
        auth.setUser(SignedInUser{viewerId, QStringLiteral("viewer-%1@example.org").arg(tag)});
        app->window().resize(1280, 800);
        app->window().show();
        viewer->connect();
        // Titles are listed as id=title, so with the tag "abc" the expected entry is "abc-t=Купить
        // плитку".
        ASSERT_TRUE(test::SyncDevice::waitFor([&] { return viewer->titles() == QStringList{task + QStringLiteral("=Купить плитку")}; }));
    }

    void TearDown() override
    {
        // The app is taken down first because it works on the viewer's database and client. The
        // viewer is null if setup stopped early, and TearDown() runs even then.
        app.reset();
        if (viewer)
            viewer->disconnect();
    }

    QString snack()
    {
        SnackBar* bar = AppSnack::current(&app->window());
        return bar ? bar->text() : QString();
    }

    // Declared first so that it is destroyed last, after both devices that talk to it.
    test::LocalBackendProcess backend{{QStringLiteral("--autoconfirm")}};
    QString tag;
    QString task;
    std::unique_ptr<test::SyncDevice> owner;
    std::unique_ptr<test::SyncDevice> viewer;
    std::shared_ptr<test::FakeAccountActions> actions = std::make_shared<test::FakeAccountActions>();
    ProviderScope scope;
    FixedAuthGateway auth;
    std::unique_ptr<KorvaneApp> app;
};

// The window may have let the edit through (its role not yet synced, or an older
// build): the backend refuses it, the device puts the server's title back and the
// window says why.
TEST_F(SharedProjectViewerTest, AnEditTheBackendRefusesIsUndoneWithAMessage)
{
    // The row is changed directly in the viewer's database, so no check in the window can stop the
    // edit before it reaches the backend.
    viewer->exec(QStringLiteral("UPDATE tasks SET title = 'Правка наблюдателя', updated_at = 2000 WHERE id = ?"), {task});
    // The intent keeps the title the edit started from and the one it wanted, next to the changed
    // row.
    viewer->db().taskConflictDao().recordIntent(
        0, QStringLiteral(R"({"title":{"base":"Купить плитку","next":"Правка наблюдателя"}})"), task);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !snack().isEmpty(); }, 15000));
    EXPECT_EQ(snack(), QStringLiteral("Нет прав на изменение в этом проекте - правка отменена"));
    // The rollback arrives through sync and may come after the message, so it is polled for and
    // not read once.
    EXPECT_TRUE(test::SyncDevice::waitFor([&] { return viewer->titles() == QStringList{task + QStringLiteral("=Купить плитку")}; }))
        << viewer->titles().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(owner->titles(), QStringList{task + QStringLiteral("=Купить плитку")});
}

} // namespace
} // namespace korvane
