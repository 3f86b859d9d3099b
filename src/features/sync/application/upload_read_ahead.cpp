/*
 * Runs one queue read at a time ahead of the sender. start() hands the read to a worker, which
 * opens or reuses the connection and prepares the batch, and take() waits for the result and hands
 * it over once. A new start() drops a result not yet taken.
 */
#include "features/sync/application/upload_read_ahead.h"

#include "database/sqlite/connection.h"
#include "database/sync/sync_database.h"

#include <QDebug>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace korvane {

namespace {

// A second connection to an in-memory database would open a separate, empty one, not the upload
// queue.
bool isFile(const QString& path)
{
    return !path.isEmpty() && path != QLatin1String(":memory:") && !path.startsWith(QLatin1String("file::memory:"));
}

std::optional<PreparedUpload> readAhead(const std::shared_ptr<std::unique_ptr<Connection>>& connection, const QString& path,
                                        qint64 afterId, int limit, const std::optional<QString>& userId)
{
    try {
        // If opening throws, the pointer stays empty and the next read tries again.
        if (!*connection)
            *connection = std::make_unique<Connection>(path, Connection::OpenMode::ReadWrite);
        std::optional<CrudBatch> batch = SyncDatabase::readCrudBatch(**connection, limit, afterId);
        if (!batch)
            return std::nullopt;
        return PreparedUpload::of(std::move(*batch), userId);
    } catch (const std::exception& error) {
        // The batch is read again where it is sent, and fails there if it must.
        qWarning() << "sync: reading the upload queue ahead failed:" << error.what();
        return std::nullopt;
    }
}

} // namespace

UploadReadAhead::UploadReadAhead(QString databasePath)
    : m_path(std::move(databasePath))
    , m_connection(std::make_shared<std::unique_ptr<Connection>>())
{
}

UploadReadAhead::~UploadReadAhead() = default;

void UploadReadAhead::start(qint64 afterId, int limit, std::optional<QString> userId)
{
    // A read still running keeps its connection to itself.
    if (m_pending && !m_pending->isFinished())
        m_connection = std::make_shared<std::unique_ptr<Connection>>();
    // Dropping the future does not stop a running read; its result is just lost.
    m_pending.reset();
    if (!isFile(m_path))
        return;
    // Everything is captured by value, not through this, so the read can finish after this object
    // is gone.
    m_pending = QtConcurrent::run([connection = m_connection, path = m_path, afterId, limit, userId = std::move(userId)] {
        return readAhead(connection, path, afterId, limit, userId);
    });
}

QCoro::Task<std::optional<PreparedUpload>> UploadReadAhead::take()
{
    if (!m_pending)
        co_return std::nullopt;
    // Cleared before the wait, so a second take() returns none instead of the same batch.
    const QFuture<std::optional<PreparedUpload>> pending = *std::exchange(m_pending, std::nullopt);
    co_return co_await pending;
}

} // namespace korvane
