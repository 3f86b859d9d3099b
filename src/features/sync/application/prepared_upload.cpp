/*
 * Turns one queue batch into upload groups and, for each group whose first change is a put, into
 * the rows and the body of a single bulk write.
 */
#include "features/sync/application/prepared_upload.h"

#include "features/sync/application/korvane_connector.h"

namespace korvane {

PreparedUpload PreparedUpload::of(CrudBatch batch, const std::optional<QString>& userId)
{
    PreparedUpload prepared;
    prepared.groups = groupConsecutiveUploadOps(KorvaneConnector::uploadableCrud(batch.entries, userId.value_or(QString())));
    // Moved only now, as the grouping above still reads its entries.
    prepared.batch = std::move(batch);
    prepared.userId = userId;
    for (const UploadGroup& group : std::as_const(prepared.groups)) {
        if (group.first().op != CrudEntry::Op::Put) {
            // The empty slot keeps bulkWrites index for index with groups.
            prepared.bulkWrites.append(std::nullopt);
            continue;
        }
        BulkWrite write;
        for (const CrudEntry& change : group)
            write.rows.append(KorvaneConnector::rowFor(change, userId));
        write.body = UpsertBody::of(write.rows);
        prepared.bulkWrites.append(write);
    }
    return prepared;
}

} // namespace korvane
