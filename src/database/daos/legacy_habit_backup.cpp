/*
 * Queries two parked habit tables and one sync_meta value over a plain connection. The private
 * rows() does all the reading, and tableExists() is built on it. habitCount() and fileAccountId()
 * check for their table themselves, but habitRows() and markRows() select straight away, so
 * hasHabits() or hasMarks() has to be asked first.
 */
#include "database/daos/legacy_habit_backup.h"

#include "database/sqlite/connection.h"
#include "database/sqlite/statement.h"

namespace korvane {

QList<ResultRow> LegacyHabitBackup::rows(const QString& sql, const QList<SqlValue>& arguments)
{
    Statement statement(m_connection, sql);
    statement.bindAll(arguments);
    QList<ResultRow> result;
    while (statement.step()) {
        ResultRow row;
        for (int i = 0; i < statement.columnCount(); ++i)
            row.insert(statement.columnName(i), statement.value(i));
        result.append(row);
    }
    return result;
}

bool LegacyHabitBackup::tableExists(const QString& name)
{
    return !rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 LIMIT 1"), {name})
                .isEmpty();
}

bool LegacyHabitBackup::hasHabits()
{
    return tableExists(QStringLiteral("habits_backup_v18"));
}

bool LegacyHabitBackup::hasMarks()
{
    return tableExists(QStringLiteral("habit_entries_backup_v18"));
}

qint64 LegacyHabitBackup::habitCount()
{
    if (!hasHabits())
        return 0;
    // COUNT(*) without a GROUP BY gives exactly one row even for an empty table, so first() has a
    // row to return. The alias n supplies the name under which the count is looked up.
    return rows(QStringLiteral("SELECT COUNT(*) AS n FROM habits_backup_v18")).first().value(QStringLiteral("n")).toInteger();
}

QList<ResultRow> LegacyHabitBackup::habitRows()
{
    return rows(QStringLiteral("SELECT * FROM habits_backup_v18"));
}

QList<ResultRow> LegacyHabitBackup::markRows()
{
    return rows(QStringLiteral("SELECT * FROM habit_entries_backup_v18"));
}

void LegacyHabitBackup::drop()
{
    m_connection.execute(QStringLiteral("DROP TABLE IF EXISTS habit_entries_backup_v18"));
    m_connection.execute(QStringLiteral("DROP TABLE IF EXISTS habits_backup_v18"));
}

std::optional<QString> LegacyHabitBackup::fileAccountId()
{
    if (!tableExists(QStringLiteral("sync_meta")))
        return std::nullopt;
    const QList<ResultRow> found = rows(QStringLiteral("SELECT value FROM sync_meta WHERE key = 'account_id' LIMIT 1"));
    // A stored value that is not text counts as no account, just like a missing row.
    if (found.isEmpty() || !found.first().value(QStringLiteral("value")).isText())
        return std::nullopt;
    return found.first().value(QStringLiteral("value")).toText();
}

} // namespace korvane
