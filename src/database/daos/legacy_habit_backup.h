#pragma once

#include "database/schema/table.h"

#include <QList>

#include <optional>

namespace korvane {

class Connection;

// Habits and marks that an older schema left parked in "habits_backup_v18" and
// "habit_entries_backup_v18", read once and dropped. Works on any connection: the
// account's own file, or the signed-out file an older single-file version used.
class LegacyHabitBackup
{
public:
    explicit LegacyHabitBackup(Connection& connection)
        : m_connection(connection)
    {
    }

    bool hasHabits();
    bool hasMarks();
    // How many habits are parked; 0 without the table.
    qint64 habitCount();
    // Every row by column name.
    QList<ResultRow> habitRows();
    QList<ResultRow> markRows();
    void drop();
    // The account that first synced this file, if any has.
    std::optional<QString> fileAccountId();

private:
    QList<ResultRow> rows(const QString& sql, const QList<SqlValue>& arguments = {});
    bool tableExists(const QString& name);

    Connection& m_connection;
};

} // namespace korvane
