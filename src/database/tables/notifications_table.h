/*
 * Declares the notifications table, with the row struct, the companion struct and the column
 * definitions expanded from one column list.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// dedupeKey is required but carries no uniqueness in this list, unlike in notification_receipts,
// where it is the primary key. readAt, archivedAt and deletedAt are separate optional times, so
// one can be set without the others.
#define KORVANE_NOTIFICATIONS_COLUMNS(C) \
    C(QString, id, "id", .primaryKey().defaultsToUuid()) \
    C(std::optional<QString>, userId, "user_id") \
    C(QString, type, "type") \
    C(std::optional<QString>, actorUserId, "actor_user_id") \
    C(std::optional<QString>, projectId, "project_id") \
    C(std::optional<QString>, taskId, "task_id") \
    C(std::optional<QString>, commentId, "comment_id") \
    C(QString, title, "title") \
    C(std::optional<QString>, body, "body") \
    C(std::optional<QString>, payload, "payload") \
    C(QString, dedupeKey, "dedupe_key") \
    C(QDateTime, createdAt, "created_at", .defaultsToNow()) \
    C(std::optional<QDateTime>, readAt, "read_at") \
    C(std::optional<QDateTime>, archivedAt, "archived_at") \
    C(std::optional<QDateTime>, deletedAt, "deleted_at")


// Equality compares every column, so two copies of a notification differ as soon as one has its
// readAt set.
struct NotificationEntry
{
    KORVANE_NOTIFICATIONS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const NotificationEntry&) const = default;
};

struct NotificationsCompanion
{
    KORVANE_NOTIFICATIONS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const NotificationsCompanion&) const = default;

    static NotificationsCompanion insert(const QString& type, const QString& title, const QString& dedupeKey);
};

class NotificationsTable : public Table<NotificationEntry, NotificationsCompanion>
{
public:
    NotificationsTable();
};

} // namespace korvane
