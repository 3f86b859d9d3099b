#pragma once

#include "database/schema/table.h"

#include <QList>

#include <optional>

namespace korvane {

class KorvaneDatabase;

// Habits and marks that an older schema left parked in "habits_backup_v18" and
// "habit_entries_backup_v18", read once and dropped.
class LegacyHabitBackup
{
public:
    explicit LegacyHabitBackup(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    bool hasHabits();
    bool hasMarks();
    // Every row by column name.
    QList<ResultRow> habitRows();
    QList<ResultRow> markRows();
    void drop();
    // The account that first synced this file, if any has.
    std::optional<QString> fileAccountId();

private:
    KorvaneDatabase& m_db;
};

} // namespace korvane
