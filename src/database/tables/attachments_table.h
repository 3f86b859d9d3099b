/*
 * Declares the attachments table, with its row and companion structs generated from the same
 * column list that the constructor turns into column definitions.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// A column added here reaches both structs and the table definition together. The task, comment
// and project ids carry no REFERENCES clause, so a deleted task does not cascade to its
// attachments, and propagateWrites() has no rule for this table.
#define KORVANE_ATTACHMENTS_COLUMNS(C) \
    C(QString, id, "id", .primaryKey().defaultsToUuid()) \
    C(QString, taskId, "task_id") \
    C(std::optional<QString>, commentId, "comment_id") \
    C(std::optional<QString>, projectId, "project_id") \
    C(std::optional<QString>, uploadedByUserId, "uploaded_by_user_id") \
    C(QString, fileName, "file_name") \
    C(QString, mimeType, "mime_type") \
    C(qint64, sizeBytes, "size_bytes") \
    C(QString, sha256, "sha256") \
    C(QString, status, "status", .defaultsTo(QStringLiteral("pending"))) \
    C(QDateTime, createdAt, "created_at", .defaultsToNow()) \
    C(QDateTime, updatedAt, "updated_at", .defaultsToNow()) \
    C(std::optional<QDateTime>, deletedAt, "deleted_at")


struct AttachmentEntry
{
    KORVANE_ATTACHMENTS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const AttachmentEntry&) const = default;
};

// rowid is added by hand because it is not in the column list; the row struct does not have it.
struct AttachmentsCompanion
{
    KORVANE_ATTACHMENTS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const AttachmentsCompanion&) const = default;

    static AttachmentsCompanion insert(const QString& taskId, const QString& fileName, const QString& mimeType, qint64 sizeBytes, const QString& sha256);
};

class AttachmentsTable : public Table<AttachmentEntry, AttachmentsCompanion>
{
public:
    AttachmentsTable();
};

} // namespace korvane
