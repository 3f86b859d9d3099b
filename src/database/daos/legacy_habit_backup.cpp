#include "database/daos/legacy_habit_backup.h"

#include "database/korvane_database.h"

namespace korvane {

namespace {

bool tableExists(KorvaneDatabase& db, const QString& name)
{
    return !db.customSelectRows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 LIMIT 1"),
                                {name})
                .isEmpty();
}

} // namespace

bool LegacyHabitBackup::hasHabits()
{
    return tableExists(m_db, QStringLiteral("habits_backup_v18"));
}

bool LegacyHabitBackup::hasMarks()
{
    return tableExists(m_db, QStringLiteral("habit_entries_backup_v18"));
}

QList<ResultRow> LegacyHabitBackup::habitRows()
{
    return m_db.customSelectRows(QStringLiteral("SELECT * FROM habits_backup_v18"));
}

QList<ResultRow> LegacyHabitBackup::markRows()
{
    return m_db.customSelectRows(QStringLiteral("SELECT * FROM habit_entries_backup_v18"));
}

void LegacyHabitBackup::drop()
{
    m_db.customStatement(QStringLiteral("DROP TABLE IF EXISTS habit_entries_backup_v18"));
    m_db.customStatement(QStringLiteral("DROP TABLE IF EXISTS habits_backup_v18"));
}

std::optional<QString> LegacyHabitBackup::fileAccountId()
{
    if (!tableExists(m_db, QStringLiteral("sync_meta")))
        return std::nullopt;
    const QList<ResultRow> rows =
        m_db.customSelectRows(QStringLiteral("SELECT value FROM sync_meta WHERE key = 'account_id' LIMIT 1"));
    if (rows.isEmpty() || !rows.first().value(QStringLiteral("value")).isText())
        return std::nullopt;
    return rows.first().value(QStringLiteral("value")).toText();
}

} // namespace korvane
