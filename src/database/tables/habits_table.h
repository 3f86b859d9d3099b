/*
 * Declares the habits table from a single column list, which yields the row struct, the companion
 * struct and the column definitions. A companion starts from insert() and can be varied with
 * copyWith().
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// A habit created from just id and name gets a frequency of 1 over 1, a target of 0.0 and is not
// archived. reminderMinutes is optional rather than defaulted, so "no reminder" stays distinct
// from minute 0.
#define KORVANE_HABITS_COLUMNS(C) \
    C(QString, id, "id", .primaryKey()) \
    C(QString, name, "name", .length(1, 200)) \
    C(QString, question, "question", .defaultsTo(QStringLiteral(""))) \
    C(QString, color, "color", .defaultsTo(QStringLiteral("#14B8A6"))) \
    C(qint64, type, "type", .defaultsTo(qint64(0))) \
    C(QString, unit, "unit", .defaultsTo(QStringLiteral(""))) \
    C(double, target, "target", .defaultsTo(0.0)) \
    C(qint64, targetType, "target_type", .defaultsTo(qint64(0))) \
    C(qint64, freqNumerator, "freq_numerator", .defaultsTo(qint64(1))) \
    C(qint64, freqDenominator, "freq_denominator", .defaultsTo(qint64(1))) \
    C(std::optional<qint64>, reminderMinutes, "reminder_minutes") \
    C(QString, notes, "notes", .defaultsTo(QStringLiteral(""))) \
    C(qint64, sortOrder, "sort_order", .defaultsTo(qint64(0))) \
    C(bool, isArchived, "is_archived", .booleanCheck().defaultsTo(false)) \
    C(QDateTime, createdAt, "created_at", .defaultsToNow()) \
    C(QDateTime, updatedAt, "updated_at", .defaultsToNow()) \
    C(std::optional<QString>, userId, "user_id")


struct HabitRow
{
    KORVANE_HABITS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const HabitRow&) const = default;
};

struct HabitsCompanion
{
    KORVANE_HABITS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const HabitsCompanion&) const = default;

    static HabitsCompanion insert(const QString& id, const QString& name);
    // Edits a copy and leaves this companion unchanged. The edit must take its argument by
    // reference, or its changes are lost with its own copy.
    template<typename Edit>
    HabitsCompanion copyWith(Edit edit) const
    {
        HabitsCompanion copy = *this;
        edit(copy);
        return copy;
    }
};

class HabitsTable : public Table<HabitRow, HabitsCompanion>
{
public:
    HabitsTable();
};

} // namespace korvane
