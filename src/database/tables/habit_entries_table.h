/*
 * Declares the habit_entries table, with one column list behind the row struct, the companion
 * struct and the column definitions.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// Only id is a key in this list; habitId and dateKey carry no constraint of their own.
#define KORVANE_HABIT_ENTRIES_COLUMNS(C) \
    C(QString, id, "id", .primaryKey()) \
    C(QString, habitId, "habit_id") \
    C(qint64, dateKey, "date_key") \
    C(double, value, "value", .defaultsTo(0.0)) \
    C(QDateTime, createdAt, "created_at", .defaultsToNow()) \
    C(QDateTime, updatedAt, "updated_at", .defaultsToNow()) \
    C(std::optional<QString>, userId, "user_id")


// The table's constructor repeats this struct's name as a string, so a rename has to change both.
struct HabitMark
{
    KORVANE_HABIT_ENTRIES_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const HabitMark&) const = default;
};

struct HabitEntriesCompanion
{
    KORVANE_HABIT_ENTRIES_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const HabitEntriesCompanion&) const = default;

    static HabitEntriesCompanion insert(const QString& id, const QString& habitId, qint64 dateKey);
};

class HabitEntriesTable : public Table<HabitMark, HabitEntriesCompanion>
{
public:
    HabitEntriesTable();
};

} // namespace korvane
