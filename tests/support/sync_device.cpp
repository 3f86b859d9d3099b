#include "support/sync_device.h"

#include "database/sqlite/statement.h"
#include "features/sync/domain/power_sync_schema.h"
#include "support/await_task.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

namespace korvane::test {

namespace {

SyncClientOptions fastOptions()
{
    SyncClientOptions options;
    options.retryDelayMs = 100;
    options.uploadThrottleMs = 10;
    options.maxUploadBackoffMs = 400;
    return options;
}

} // namespace

SyncDevice::SyncDevice(const LocalBackendProcess& backend, const QString& path)
{
    m_sync = SyncDatabase::open(path.isEmpty() ? m_dir.path() : path, powerSyncSchema());
    m_connection = std::make_unique<QueryConnection>(*m_sync);
    m_database = std::make_unique<KorvaneDatabase>(*m_connection);
    m_database->connection();
    BackendConfig config;
    config.baseUrl = QUrl(backend.baseUrl());
    config.publicKey = LocalBackendProcess::publicKey();
    config.requestTimeout = std::chrono::milliseconds(3000);
    m_backend = std::make_unique<BackendClient>(config, nullptr);
    m_syncBackend = std::make_unique<BackendClientSyncBackend>(*m_backend);
    m_flaky = std::make_unique<FlakySyncBackend>(*m_syncBackend);
    m_connector = std::make_unique<KorvaneConnector>(*m_flaky);
    m_client = std::make_unique<SyncClient>(*m_sync, fastOptions());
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
    await(m_backend->auth().signInWithPassword(email, password));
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
