#pragma once

#include "database/sync/crud_entry.h"
#include "features/sync/domain/upload_groups.h"
#include "shared/backend/upsert_body.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// A batch of the upload queue made ready to send: the changes this account may
// send, in the groups they go up in, and for every group that goes up as one bulk
// write its rows and request body. Built from values only, so a worker thread can
// build the next one while the one before it is being sent.
struct PreparedUpload
{
    struct BulkWrite
    {
        QJsonArray rows;
        UpsertBody body;
    };

    CrudBatch batch;
    // The account the rows were stamped for (none when signed out).
    std::optional<QString> userId;
    QList<UploadGroup> groups;
    // One per group; empty for groups that go up otherwise (task patches, updates,
    // deletes).
    QList<std::optional<BulkWrite>> bulkWrites;

    static PreparedUpload of(CrudBatch batch, const std::optional<QString>& userId);
};

} // namespace korvane
