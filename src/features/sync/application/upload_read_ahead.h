#pragma once

#include "features/sync/application/prepared_upload.h"

#include <QFuture>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace korvane {

class Connection;

// Reads and prepares the next batch of the upload queue on a worker thread, with
// a connection of its own on the same file, while the batch before it is being
// sent: the next request is ready when the answer to the last one comes. Queued
// entries are only ever appended, and removed oldest first, never changed: a batch
// read ahead that starts where the queue now starts is still the queue's head,
// which the caller checks before sending it.
class UploadReadAhead
{
public:
    // A database without a file of its own (in memory) is not read ahead.
    explicit UploadReadAhead(QString databasePath);
    ~UploadReadAhead();

    // Starts reading the `limit` entries after `afterId`, stamped for `userId`.
    void start(qint64 afterId, int limit, std::optional<QString> userId);
    // What the last start read, once it is done; none when nothing was started, the
    // queue held nothing more then, or the read failed.
    QCoro::Task<std::optional<PreparedUpload>> take();

private:
    QString m_path;
    // Made on the worker at the first read and used by one read at a time.
    std::shared_ptr<std::unique_ptr<Connection>> m_connection;
    std::optional<QFuture<std::optional<PreparedUpload>>> m_pending;
};

} // namespace korvane
