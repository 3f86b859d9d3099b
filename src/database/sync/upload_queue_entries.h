#pragma once

#include "database/sync/crud_entry.h"

#include <optional>

namespace korvane {

class Connection;

// The writes waiting in the upload queue: read in batches, oldest first, and
// removed once the server has them.
namespace UploadQueueEntries {

// At most `limit` entries after the one numbered `afterId`; none when nothing is
// queued there. Throws DatabaseError for an entry that cannot be read.
std::optional<CrudBatch> readBatch(Connection& connection, int limit, qint64 afterId = 0);
// Removes exactly the entries of the batch from the queue.
void complete(Connection& connection, const CrudBatch& batch);
qint64 count(Connection& connection);

} // namespace UploadQueueEntries

} // namespace korvane
