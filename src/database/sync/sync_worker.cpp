#include "database/sync/sync_worker.h"

#include "database/sync/cross_thread_calls.h"
#include "database/sync/sync_database.h"
#include "database/sync/window_thread_calls.h"
#include "database/sync/window_thread_connector.h"

#include <QDebug>

#include <stdexcept>

namespace korvane {

SyncWorker::SyncWorker(SyncDatabase& primary, SyncClientOptions options, QObject* parent)
    : SyncControl(parent)
    , m_primary(primary)
{
    qRegisterMetaType<korvane::SyncStatus>();
    m_thread.setObjectName(QStringLiteral("sync"));
    m_workerContext = new QObject;
    m_workerContext->moveToThread(&m_thread);
    // Answers of the window's connector come back through the worker's event loop.
    m_calls = std::make_unique<CrossThreadCalls>(m_workerContext);
    m_windowCalls = std::make_unique<CrossThreadCalls>(this);
    m_thread.start();
    startWorkerSide(options);
    // Local writes are committed on the window's connection; the worker's client
    // learns of them from here.
    QObject::connect(&primary, &SyncDatabase::tablesUpdated, this, [this] {
        if (m_connector)
            onWorker([](WorkerSide& side) { side.client->noteLocalWrites(); });
    });
}

SyncWorker::~SyncWorker()
{
    m_connector = nullptr;
    m_windowCalls->close();
    QObject::disconnect(&m_primary, nullptr, this, nullptr);
    QMetaObject::invokeMethod(
        m_workerContext,
        [this] {
            m_calls->close();
            // The client's disconnect and the worker's last commits go out as it goes.
            m_side.reset();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    m_thread.wait();
    delete m_workerContext;
}

void SyncWorker::onWorker(std::function<void(WorkerSide&)> work)
{
    QMetaObject::invokeMethod(
        m_workerContext,
        [this, work = std::move(work)] {
            if (m_side && m_side->client)
                work(*m_side);
        },
        Qt::QueuedConnection);
}

void SyncWorker::startWorkerSide(SyncClientOptions options)
{
    const QString path = m_primary.path();
    const SyncSchema schema = m_primary.schema();
    std::shared_ptr<WorkerCommitMailbox> mailbox = m_primary.workerCommits();
    QMetaObject::invokeMethod(
        m_workerContext,
        [this, path, schema, mailbox, options] {
            auto side = std::make_unique<WorkerSide>();
            SyncStatus first;
            try {
                side->database = SyncDatabase::openWorker(path, schema, mailbox);
                side->client = std::make_unique<SyncClient>(*side->database, options);
                QObject::connect(side->client.get(), &SyncControl::statusChanged, this, &SyncWorker::takeStatus);
                first = side->client->status();
            } catch (const std::exception& error) {
                qWarning() << "sync: the worker cannot open the file:" << error.what();
                first.downloadError = QString::fromUtf8(error.what());
            }
            m_side = std::move(side);
            QMetaObject::invokeMethod(this, [this, first] { takeStatus(first); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void SyncWorker::takeStatus(const SyncStatus& status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged(m_status);
}

void SyncWorker::connect(SyncConnector& connector)
{
    m_connector = &connector;
    // Made here, while the window's connector is surely alive: the window may let go
    // of it before the worker runs the call.
    std::shared_ptr<SyncConnector>& own = m_workerConnectors[&connector];
    if (!own)
        own = workerConnectorFor(&connector);
    onWorker([own](WorkerSide& side) { side.client->connect(*own); });
}

std::shared_ptr<SyncConnector> SyncWorker::workerConnectorFor(SyncConnector* windowConnector)
{
    WindowThreadCalls window(this, [this, windowConnector] { return m_connector == windowConnector; }, *m_calls);
    // The queue is read and completed on the worker's connection, so the window
    // never runs upload SQL.
    if (std::shared_ptr<SyncConnector> own = windowConnector->forWorkerThread(window))
        return own;
    return std::make_shared<WindowThreadConnector>(*windowConnector, m_primary, window);
}

void SyncWorker::disconnect()
{
    m_connector = nullptr;
    onWorker([](WorkerSide& side) { side.client->disconnect(); });
}

void SyncWorker::triggerUpload()
{
    onWorker([](WorkerSide& side) { side.client->triggerUpload(); });
}

QCoro::Task<qint64> SyncWorker::countPendingUploads(WorkerSide* side)
{
    if (!side || !side->database)
        throw std::runtime_error("the sync worker has no database");
    co_return side->database->pendingUploadCount();
}

QCoro::Task<qint64> SyncWorker::pendingUploadCount()
{
    // m_side is read on the worker's thread, where it is set.
    std::function<QCoro::Task<qint64>()> count = [this] { return countPendingUploads(m_side.get()); };
    co_return co_await m_windowCalls->call(m_workerContext, std::move(count));
}

} // namespace korvane
