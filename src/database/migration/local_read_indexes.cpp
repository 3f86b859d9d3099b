#include "database/migration/local_read_indexes.h"

#include "database/migration/file_index.h"
#include "database/sqlite/database_error.h"
#include "database/sqlite/sql_identifier.h"

#include <QDebug>

namespace korvane {

namespace {

// Only completed tasks carry a completion time: the index holds those alone, and a
// range on completed_at implies the NOT NULL test, so the reads of a day use it.
QString completedAtIndexSql(const QString& index, const QString& table)
{
    return QStringLiteral("CREATE INDEX %1 ON %2 (\"completed_at\") WHERE \"completed_at\" IS NOT NULL")
        .arg(quoteIdentifier(index), quoteIdentifier(table));
}

// The open tasks by their dates, holding every column the date lists and their
// counts test: the counts of Today, the overdue and the upcoming tasks read this
// index alone, and those lists' first reads the few rows it names, instead of every
// task's row.
QString openTaskDatesIndexSql(const QString& index, const QString& table)
{
    return QStringLiteral("CREATE INDEX %1 ON %2 (\"due_date\", \"deadline\", \"is_archived\", \"is_completed\", "
                          "\"deleted_at\") WHERE \"is_completed\" = 0 AND \"deleted_at\" IS NULL")
        .arg(quoteIdentifier(index), quoteIdentifier(table));
}

// The open tasks in the order a list shows them by hand (sort order, then the
// open-task order), with the date columns the date lists test: the first screenful of
// a long list (the overdue tasks at start) walks it and stops after its rows, instead
// of reading and sorting every task the list holds.
QString manualTaskOrderIndexSql(const QString& index, const QString& table)
{
    return QStringLiteral("CREATE INDEX %1 ON %2 (\"sort_order\", \"priority\", \"due_date\", \"created_at\" DESC, \"id\", "
                          "\"deadline\", \"is_archived\") WHERE \"is_completed\" = 0 AND \"deleted_at\" IS NULL")
        .arg(quoteIdentifier(index), quoteIdentifier(table));
}

void ensureTaskIndex(Connection& connection, const SchemaObjects& objects, const QString& stored, const QString& prefix,
                     QString (*sql)(const QString&, const QString&))
{
    const QString index = prefix + stored;
    try {
        ensureFileIndex(connection, objects, index, sql(index, stored));
    } catch (const DatabaseError& error) {
        qDebug().noquote() << QStringLiteral("index %1 skipped: ").arg(index) + QString::fromUtf8(error.what());
    }
}

} // namespace

void ensureLocalReadIndexes(Connection& connection, const SchemaObjects& objects)
{
    const std::optional<QString> stored = storedTable(objects, QStringLiteral("tasks"));
    if (!stored)
        return;
    ensureTaskIndex(connection, objects, *stored, QStringLiteral("korvane_completed_at__"), &completedAtIndexSql);
    ensureTaskIndex(connection, objects, *stored, QStringLiteral("korvane_open_task_dates__"), &openTaskDatesIndexSql);
    ensureTaskIndex(connection, objects, *stored, QStringLiteral("korvane_manual_task_order__"), &manualTaskOrderIndexSql);
}

} // namespace korvane
