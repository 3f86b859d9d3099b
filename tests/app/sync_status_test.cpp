/*
 * Runs the app window over a device that syncs with a local backend process, then stops and
 * restarts that process and checks what the status pill says. SetUp signs the device up, puts its
 * database, client and connector into the provider scope, builds the app and connects. The test
 * compares two views of the same state: the providers, which change first, and the pill, which
 * follows after a delay. Each step waits for the provider before it looks at the pill, so a
 * failure shows which of the two lagged.
 */
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "features/auth/application/account_actions_provider.h"
#include "features/auth/presentation/fake_account_actions.h"
#include "features/shell/application/sync_connection.h"
#include "features/sync/application/korvane_connector.h"
#include "features/sync/application/live_sync_status.h"
#include "features/sync/application/sync_providers.h"
#include "features/sync/presentation/sync_status_pill.h"
#include "database/database_providers.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/snack_bar.h"
#include "support/local_backend_process.h"
#include "support/qt_printers.h"
#include "support/sync_device.h"

#include <QApplication>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The window's sync connection: the device's client, connected once.
class DeviceConnection : public SyncConnection
{
public:
    explicit DeviceConnection(test::SyncDevice& device)
        : m_device(device)
    {
    }
    void connect(std::function<void(const QString&)>) override
    {
        // SetUp connects the device as well, so a connection already requested is left as it is.
        if (!m_device.client().isConnectRequested())
            m_device.connect();
    }
    void disconnect() override { m_device.disconnect(); }

private:
    // Not owned: the fixture's device must outlive this object.
    test::SyncDevice& m_device;
};

// The real window over a device that syncs with the loopback backend.
class SyncStatusTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp with device still null, and the test body is skipped.
        ASSERT_TRUE(backend.isRunning()) << backend.output().toStdString();
        device = std::make_unique<test::SyncDevice>(backend);
        // Twelve hex digits of a fresh UUID keep the account and the task ids of one test apart
        // from those of another.
        tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
        device->signUp(QStringLiteral("u-%1@example.org").arg(tag));
        connection = std::make_unique<DeviceConnection>(*device);

        scope.overrideWithValue(databaseProvider, &device->db());
        scope.overrideWithValue(powerSyncProvider, &device->client());
        // The device owns the connector, so the shared pointer gets a deleter that does nothing; a
        // normal one would delete it twice.
        scope.overrideWithValue(powerSyncConnectorProvider,
                                std::shared_ptr<KorvaneConnector>(&device->connector(), [](auto*) {}));
        scope.overrideWithValue(accountActionsProvider, std::static_pointer_cast<AccountActions>(actions));
        KorvaneAppOptions options;
        options.runSideJobs = false;
        app = std::make_unique<KorvaneApp>(scope, auth, connection.get(), options);
        app->window().resize(1280, 800);
        auth.setUser(SignedInUser{QStringLiteral("u-") + tag, QStringLiteral("u-%1@example.org").arg(tag)});
        app->window().show();
        QCoreApplication::processEvents();
        device->connect();
        // Looked up once the window exists. The result may be null, which the test asserts before
        // using it.
        pill = app->window().findChild<SyncStatusPill*>();
    }

    void TearDown() override
    {
        // The app works on the device's database and client, so it goes first. TearDown also runs
        // after a SetUp that stopped early, hence the null check that follows.
        app.reset();
        if (device)
            device->disconnect();
    }

    // Writes straight to the device's database, past the app. The id is the tag plus n, so each
    // call in a test needs a different n.
    void addTask(int n)
    {
        device->exec(QStringLiteral("INSERT INTO tasks (id, title, priority, is_completed, is_archived, sort_order,"
                                    " revision, created_at, updated_at) VALUES (?, ?, 4, 0, 0, 0, 0, 1000, 1000)"),
                     {SqlValue(tag + QStringLiteral("-") + QString::number(n)), SqlValue(QStringLiteral("Задача %1").arg(n))});
    }

    // The phase as the provider has it, without the pill's delay.
    SyncPhase rawPhase() { return scope.read(syncStateProvider)->value().phase; }
    bool pillShows(const QString& label, int timeoutMs = 15000)
    {
        // Polls until the label matches, so labels passing by on the way do no harm; false means
        // the time ran out.
        return QTest::qWaitFor([&] { return pill->label() == label; }, timeoutMs);
    }

    // Declared first and so destroyed last, after the device and the app that talk to it.
    test::LocalBackendProcess backend{{QStringLiteral("--autoconfirm")}};
    std::unique_ptr<test::SyncDevice> device;
    std::unique_ptr<DeviceConnection> connection;
    QString tag;
    std::shared_ptr<test::FakeAccountActions> actions = std::make_shared<test::FakeAccountActions>();
    ProviderScope scope;
    FixedAuthGateway auth;
    std::unique_ptr<KorvaneApp> app;
    SyncStatusPill* pill = nullptr;
};

TEST_F(SyncStatusTest, ThePillFollowsTheBackendGoingAwayAndComingBack)
{
    ASSERT_NE(pill, nullptr);
    ASSERT_TRUE(pillShows(QStringLiteral("Синхронизировано"))) << pill->label().toStdString();
    EXPECT_TRUE(pill->detail().startsWith(QStringLiteral("Все изменения сохранены на сервере.")));

    // The stream drops: offline, while the client keeps retrying every few moments.
    backend.stop();
    // The tasks are added after this point, so they cannot slip up to the backend before it is
    // gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rawPhase() == SyncPhase::Offline; }, 20000));
    // Two changes wait in the queue; their upload fails.
    addTask(1);
    addTask(2);
    // One queue entry for each inserted task: 2.
    EXPECT_TRUE(QTest::qWaitFor([&] { return scope.read(syncStatusProvider)->pendingUploads() == 2; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scope.read(syncStateProvider)->value().hasUploadError; }, 20000));
    // The pill shows it once the state has held for its delay, retries notwithstanding.
    ASSERT_TRUE(pillShows(QStringLiteral("Ошибка выгрузки"))) << pill->label().toStdString();
    EXPECT_FALSE(pill->detail().contains(QStringLiteral("Все изменения сохранены")));

    // The refresh is answered in a message.
    QTest::mouseClick(pill, Qt::LeftButton);
    // No wait is needed: the click is handled before mouseClick() returns, so the message must be
    // there already.
    SnackBar* snack = AppSnack::current(&app->window());
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->text(), QStringLiteral("Обновляем синхронизацию…"));

    // Back: the queue goes up and only then is everything saved.
    ASSERT_TRUE(backend.restart()) << backend.output().toStdString();
    ASSERT_TRUE(pillShows(QStringLiteral("Синхронизировано"))) << pill->label().toStdString();
    // Read without waiting: when the pill says everything is synced, the queue must already be
    // empty.
    EXPECT_EQ(scope.read(syncStatusProvider)->pendingUploads(), 0);
    EXPECT_TRUE(pill->detail().startsWith(QStringLiteral("Все изменения сохранены на сервере.")));
}

} // namespace
} // namespace korvane
