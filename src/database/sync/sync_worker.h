#pragma once

#include "database/sync/sync_client.h"
#include "database/sync/sync_control.h"

#include <QHash>
#include <QThread>

#include <functional>
#include <memory>

namespace korvane {

class CrossThreadCalls;

// Runs the sync client (stream, uploads, checkpoint application) on a thread of its
// own with its own connection to the file, so the window never waits for the
// network or for sync work. The window gets the client's status as queued signals
// (and keeps the last copy), and the worker's commits reach the window's lists as
// incremental changes through the window's sync layer. Calls from the window are
// queued to the worker and return at once. The connector the window passes uploads
// from the worker's connection where it has a form for the worker's thread (its
// backend requests still run on the window's thread); otherwise it runs on the
// window's thread. The window's count of queued changes is taken on the worker's
// connection too. Destroying the worker disconnects it and joins its thread; what
// is queued for upload stays in the file.
class SyncWorker : public SyncControl
{
    Q_OBJECT

public:
    // `primary` is the window's sync layer on the file; it must outlive the worker.
    explicit SyncWorker(SyncDatabase& primary, SyncClientOptions options = {}, QObject* parent = nullptr);
    ~SyncWorker() override;

    const SyncStatus& status() const override { return m_status; }
    bool isConnectRequested() const override { return m_connector != nullptr; }
    SyncDatabase& database() override { return m_primary; }

    void connect(SyncConnector& connector) override;
    void disconnect() override;
    void triggerUpload() override;
    QCoro::Task<qint64> pendingUploadCount() override;

    QThread& thread() { return m_thread; }

private:
    // Lives and dies on the worker's thread.
    struct WorkerSide
    {
        std::unique_ptr<SyncDatabase> database;
        std::unique_ptr<SyncClient> client;
    };

    void onWorker(std::function<void(WorkerSide&)> work);
    void startWorkerSide(SyncClientOptions options);
    std::shared_ptr<SyncConnector> workerConnectorFor(SyncConnector* windowConnector);
    void takeStatus(const SyncStatus& status);
    static QCoro::Task<qint64> countPendingUploads(WorkerSide* side);

    SyncDatabase& m_primary;
    QThread m_thread;
    // The worker's event loop: its calls run as events of this object.
    QObject* m_workerContext = nullptr;
    std::unique_ptr<CrossThreadCalls> m_calls;
    // The window's calls on the worker: their answers come back through this object.
    std::unique_ptr<CrossThreadCalls> m_windowCalls;
    std::unique_ptr<WorkerSide> m_side;
    SyncStatus m_status;
    SyncConnector* m_connector = nullptr;
    // The worker's connector for each window connector, made on the window's thread
    // and kept for the worker's life: a call still on its way may use an earlier one.
    QHash<SyncConnector*, std::shared_ptr<SyncConnector>> m_workerConnectors;
};

} // namespace korvane
