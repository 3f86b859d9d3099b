/*
 * Declares the notification_prefs table, one column list feeding the row struct, the companion
 * struct and the column definitions. Changes to a companion can be made on a copy through
 * copyWith().
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// The six boolean columns default to true, so a fresh row turns nothing off. mutedProjectIds is a
// single text column whose default is "[]" and not an empty string.
#define KORVANE_NOTIFICATION_PREFS_COLUMNS(C) \
    C(QString, id, "id", .primaryKey()) \
    C(bool, pushEnabled, "push_enabled", .booleanCheck().defaultsTo(true)) \
    C(bool, mentions, "mentions", .booleanCheck().defaultsTo(true)) \
    C(bool, assignments, "assignments", .booleanCheck().defaultsTo(true)) \
    C(bool, comments, "comments", .booleanCheck().defaultsTo(true)) \
    C(bool, membership, "membership", .booleanCheck().defaultsTo(true)) \
    C(bool, showPreview, "show_preview", .booleanCheck().defaultsTo(true)) \
    C(QString, mutedProjectIds, "muted_project_ids", .defaultsTo(QStringLiteral("[]"))) \
    C(QDateTime, updatedAt, "updated_at", .defaultsToNow())


struct NotificationPrefEntry
{
    KORVANE_NOTIFICATION_PREFS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const NotificationPrefEntry&) const = default;
};

struct NotificationPrefsCompanion
{
    KORVANE_NOTIFICATION_PREFS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const NotificationPrefsCompanion&) const = default;

    static NotificationPrefsCompanion insert(const QString& id);
    // The edit works on a copy, so this companion stays as it was; it has to take its parameter by
    // reference for the changes to reach the result.
    template<typename Edit>
    NotificationPrefsCompanion copyWith(Edit edit) const
    {
        NotificationPrefsCompanion copy = *this;
        edit(copy);
        return copy;
    }
};

class NotificationPrefsTable : public Table<NotificationPrefEntry, NotificationPrefsCompanion>
{
public:
    NotificationPrefsTable();
};

} // namespace korvane
