/*
 * Prepares queued local changes for sending: sorts tables by how they upload, cuts the queue into
 * batches and turns integer flags into JSON booleans. The table sets and the column map are built
 * on first use and then shared. Batches keep the queue's order, and only neighbours are joined, so
 * a later change never overtakes an earlier one.
 */
#include "features/sync/domain/upload_groups.h"

#include <QHash>
#include <QSet>

namespace korvane {

namespace {

const QSet<QString>& neverUploadedTables()
{
    static const QSet<QString> tables{QStringLiteral("settings"), QStringLiteral("task_patch_intents"),
                                      QStringLiteral("notification_receipts"),
                                      QStringLiteral("pending_attachment_uploads")};
    return tables;
}

const QSet<QString>& ownedTables()
{
    static const QSet<QString> tables{
        QStringLiteral("projects"),     QStringLiteral("labels"),        QStringLiteral("tasks"),
        QStringLiteral("sections"),     QStringLiteral("task_labels"),   QStringLiteral("activity_log"),
        QStringLiteral("habits"),       QStringLiteral("habit_entries"), QStringLiteral("filters"),
        QStringLiteral("task_edit_conflicts"), QStringLiteral("notifications")};
    return tables;
}

const QHash<QString, QStringList>& booleanColumns()
{
    static const QHash<QString, QStringList> columns{
        {QStringLiteral("projects"), {QStringLiteral("is_favorite"), QStringLiteral("is_archived"), QStringLiteral("is_event")}},
        {QStringLiteral("tasks"), {QStringLiteral("is_completed"), QStringLiteral("is_archived")}},
        {QStringLiteral("sections"), {QStringLiteral("is_collapsed")}},
        {QStringLiteral("task_check_items"), {QStringLiteral("is_completed")}},
        {QStringLiteral("habits"), {QStringLiteral("is_archived")}},
        {QStringLiteral("notification_prefs"),
         {QStringLiteral("push_enabled"), QStringLiteral("mentions"), QStringLiteral("assignments"),
          QStringLiteral("comments"), QStringLiteral("membership"), QStringLiteral("show_preview")}}};
    return columns;
}

// JSON numbers are doubles. toInteger() gives 0 for a fraction, so 1.5 compares unequal and is
// refused, while 1.0 passes.
bool isInteger(const QJsonValue& value)
{
    return value.isDouble() && value.toDouble() == double(value.toInteger());
}

} // namespace

bool isNeverUploadedTable(const QString& table)
{
    return neverUploadedTables().contains(table);
}

bool isOwnedTable(const QString& table)
{
    return ownedTables().contains(table);
}

bool hasUserIdColumn(const QString& table)
{
    // task_labels is owned through its task; the server table has no user_id.
    return table != QLatin1String("task_labels");
}

QList<UploadGroup> groupConsecutiveUploadOps(const QList<CrudEntry>& changes)
{
    QList<UploadGroup> groups;
    // Tells whether the last group may still grow. It also keeps last() from being called on an
    // empty list.
    bool open = false;
    for (const CrudEntry& change : changes) {
        if (isNeverUploadedTable(change.table)) {
            // Two tasks PUTs, a settings PUT and another tasks PUT give groups of 2 and 1: the
            // local change is dropped but still separates its neighbours.
            open = false;
            continue;
        }
        if (open && groups.last().first().table == change.table && groups.last().first().op == change.op) {
            groups.last().append(change);
            continue;
        }
        groups.append(UploadGroup{change});
        open = true;
    }
    return groups;
}

QJsonObject coerceUploadBooleans(const QString& table, QJsonObject row)
{
    // A table without an entry yields an empty list, and its row comes back as it was.
    for (const QString& column : booleanColumns().value(table)) {
        const auto value = row.find(column);
        // A column missing from the row isn't added, so a partial update stays partial. A value
        // that is already a boolean isn't a number and is kept, so a second pass changes nothing.
        if (value != row.end() && isInteger(*value))
            *value = value->toInteger() != 0;
    }
    return row;
}

} // namespace korvane
