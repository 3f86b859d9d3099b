#pragma once

#include "support/build_speed_factor.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_client.h"
#include "database/sync/sync_database.h"
#include "features/sync/application/backend_client_sync_backend.h"
#include "features/sync/application/korvane_connector.h"
#include "shared/backend/backend_client.h"
#include "support/fake_sync_backend.h"
#include "support/local_backend_process.h"
#include "support/temp_database.h"

#include <memory>

namespace korvane::test {

// One device: its own database file, backend client, connector and sync client,
// talking to the loopback backend. Requests can be made to fail on purpose.
// Where a device talks to and how quickly it gives up on a silent server.
struct SyncDeviceOptions
{
    QString baseUrl;
    QString path;
    std::chrono::milliseconds requestTimeout{3000 * kBuildSpeedFactor};
    SyncClientOptions client = fastSyncOptions();

    // Short waits, so that retries happen within a test.
    static SyncClientOptions fastSyncOptions();
};

class SyncDevice
{
public:
    explicit SyncDevice(const LocalBackendProcess& backend, const QString& path = {});
    explicit SyncDevice(const SyncDeviceOptions& options);
    ~SyncDevice();

    void signUp(const QString& email, const QString& password = QStringLiteral("secret-pass-1"));
    // A sign-in that got no answer is made again, for up to a minute.
    void signIn(const QString& email, const QString& password = QStringLiteral("secret-pass-1"));
    void connect() { m_client->connect(*m_connector); }
    void disconnect() { m_client->disconnect(); }

    KorvaneDatabase& db() { return *m_database; }
    SyncDatabase& sync() { return *m_sync; }
    SyncClient& client() { return *m_client; }
    BackendClient& backend() { return *m_backend; }
    FlakySyncBackend& flaky() { return *m_flaky; }
    KorvaneConnector& connector() { return *m_connector; }

    qint64 exec(const QString& sql, const QList<SqlValue>& values = {});
    // "id=title" of every task, by id.
    QStringList titles();
    // The task of this title once sync has brought it here; none after the timeout.
    std::optional<TaskEntry> waitForTask(const QString& title, int timeoutMs = 20000);
    qint64 count(const QString& table);
    // Processes events until `done` holds; false after the timeout.
    static bool waitFor(const std::function<bool()>& done, int timeoutMs = 15000);
    // Uploaded, and nothing waits locally.
    bool waitUntilUploaded(int timeoutMs = 15000);

private:
    TempDatabaseDir m_dir;
    std::unique_ptr<SyncDatabase> m_sync;
    std::unique_ptr<QueryConnection> m_connection;
    std::unique_ptr<KorvaneDatabase> m_database;
    std::unique_ptr<BackendClient> m_backend;
    std::unique_ptr<BackendClientSyncBackend> m_syncBackend;
    std::unique_ptr<FlakySyncBackend> m_flaky;
    std::unique_ptr<KorvaneConnector> m_connector;
    std::unique_ptr<SyncClient> m_client;
};

} // namespace korvane::test
