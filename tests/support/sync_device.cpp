#include "support/sync_device.h"

#include "database/daos/task_dao.h"
#include "database/sqlite/statement.h"
#include "features/sync/domain/power_sync_schema.h"
#include "shared/backend/backend_error.h"
#include "support/await_task.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

namespace korvane::test {

namespace {

constexpr int kSignInDeadlineMs = 60000;

} // namespace

SyncClientOptions SyncDeviceOptions::fastSyncOptions()
{
    SyncClientOptions options;
    options.retryDelayMs = 100;
    options.uploadThrottleMs = 10;
    options.maxUploadBackoffMs = 400;
    return options;
}

SyncDevice::SyncDevice(const LocalBackendProcess& backend, const QString& path)
    : SyncDevice(SyncDeviceOptions{backend.baseUrl(), path})
{
}

SyncDevice::SyncDevice(const SyncDeviceOptions& options)
{
    m_sync = SyncDatabase::open(options.path.isEmpty() ? m_dir.path() : options.path, powerSyncSchema());
    m_connection = std::make_unique<QueryConnection>(*m_sync);
    m_database = std::make_unique<KorvaneDatabase>(*m_connection);
    m_database->connection();
    BackendConfig config;
    config.baseUrl = QUrl(options.baseUrl);
    config.publicKey = LocalBackendProcess::publicKey();
    config.requestTimeout = options.requestTimeout;
    m_backend = std::make_unique<BackendClient>(config, nullptr);
    m_syncBackend = std::make_unique<BackendClientSyncBackend>(*m_backend);
    m_flaky = std::make_unique<FlakySyncBackend>(*m_syncBackend);
    m_connector = std::make_unique<KorvaneConnector>(*m_flaky);
    m_client = std::make_unique<SyncClient>(*m_sync, options.client);
}

SyncDevice::~SyncDevice()
{
    m_client->disconnect();
    drainEvents();
}

void SyncDevice::signUp(const QString& email, const QString& password)
{
    await(m_backend->auth().signUp(email, password, QStringLiteral("korvane://auth/confirm")));
}

void SyncDevice::signIn(const QString& email, const QString& password)
{
    // Set-up, not what a test exercises: on a loaded machine a device made impatient
    // on purpose gives up on a slow answer now and then. A sign-in is safe to make
    // again (each makes a session of its own), so one that got no answer is repeated.
    const QDeadlineTimer deadline(kSignInDeadlineMs);
    while (true) {
        try {
            await(m_backend->auth().signInWithPassword(email, password));
            return;
        } catch (const BackendError& error) {
            if (error.kind() != BackendError::Kind::Network || deadline.hasExpired())
                throw;
            qWarning() << "test device: sign-in got no answer, signing in again:" << error.what();
        }
    }
}

qint64 SyncDevice::exec(const QString& sql, const QList<SqlValue>& values)
{
    Statement statement(m_sync->connection(), sql);
    statement.bindAll(values);
    return statement.execute();
}

QStringList SyncDevice::titles()
{
    Statement query(m_sync->connection(), QStringLiteral("SELECT id || '=' || IFNULL(title, '') FROM tasks ORDER BY id"));
    QStringList rows;
    while (query.step())
        rows << query.text(0);
    return rows;
}

std::optional<TaskEntry> SyncDevice::waitForTask(const QString& title, int timeoutMs)
{
    std::optional<TaskEntry> found;
    waitFor([&] {
        for (const QString& row : titles()) {
            if (row.endsWith(QLatin1Char('=') + title))
                found = m_database->taskDao().findById(row.section(QLatin1Char('='), 0, 0));
        }
        return found.has_value();
    }, timeoutMs);
    return found;
}

qint64 SyncDevice::count(const QString& table)
{
    Statement query(m_sync->connection(), QStringLiteral("SELECT COUNT(*) FROM ") + table);
    query.step();
    return query.integer(0);
}

bool SyncDevice::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    // A running event loop, as in the app. QTest::qWaitFor sleeps 10 ms between turns,
    // and an upload's body reaches the network thread through this thread 16 KB a turn,
    // so every request would wait tens of milliseconds on the test itself. The check
    // runs only now and then: counting a long upload queue costs milliseconds.
    if (done())
        return true;
    const QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    poll.start();
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return done();
}

bool SyncDevice::waitUntilUploaded(int timeoutMs)
{
    return waitFor([this] { return m_sync->pendingUploadCount() == 0 && !m_client->status().uploading; }, timeoutMs);
}

} // namespace korvane::test
