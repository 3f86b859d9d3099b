/*
 * Reads parked habits and marks from a backup and inserts them into the target database under the
 * given user. Both lists are read first, then everything is written in one transaction, habits
 * before marks. The set of habit ids gathered in the first loop decides which marks the second one
 * takes.
 */
#include "features/habits/application/copy_legacy_habits.h"

#include "database/daos/habit_dao.h"
#include "database/daos/legacy_habit_backup.h"
#include "database/korvane_database.h"

#include <QSet>

#include <stdexcept>

namespace korvane {

namespace {

// Throws rather than substituting a default, which ends the whole copy; the message names the
// column.
SqlValue required(const ResultRow& row, const char* column)
{
    const SqlValue value = row.value(QLatin1String(column));
    if (value.isNull())
        throw std::runtime_error(std::string("legacy habit column is NULL: ") + column);
    return value;
}

HabitsCompanion habitFrom(const ResultRow& row, const QString& userId)
{
    HabitsCompanion habit =
        HabitsCompanion::insert(required(row, "id").toText(), required(row, "name").toText());
    habit.question = required(row, "question").toText();
    habit.color = required(row, "color").toText();
    habit.unit = required(row, "unit").toText();
    habit.notes = required(row, "notes").toText();
    habit.type = required(row, "type").toInteger();
    habit.targetType = required(row, "target_type").toInteger();
    habit.freqNumerator = required(row, "freq_numerator").toInteger();
    habit.freqDenominator = required(row, "freq_denominator").toInteger();
    habit.sortOrder = required(row, "sort_order").toInteger();
    habit.target = required(row, "target").toReal();
    // The one column here that may be NULL: it means the habit has no reminder, so it bypasses the
    // check.
    const SqlValue reminder = row.value(QStringLiteral("reminder_minutes"));
    habit.reminderMinutes = reminder.isNull() ? std::optional<qint64>() : std::optional<qint64>(reminder.toInteger());
    habit.isArchived = required(row, "is_archived").toInteger() != 0;
    habit.userId = std::optional<QString>(userId);
    return habit;
}

} // namespace

void copyLegacyHabits(LegacyHabitBackup& source, KorvaneDatabase& target, const QString& userId)
{
    const QList<ResultRow> habits = source.hasHabits() ? source.habitRows() : QList<ResultRow>{};
    const QList<ResultRow> marks = source.hasMarks() ? source.markRows() : QList<ResultRow>{};
    target.transaction([&] {
        QSet<QString> copied;
        for (const ResultRow& row : habits) {
            // Noted even when the insert is ignored because the habit already exists, so its
            // parked marks are still offered to the target.
            copied.insert(required(row, "id").toText());
            target.insert(target.habits(), habitFrom(row, userId), InsertMode::InsertOrIgnore);
        }
        for (const ResultRow& row : marks) {
            const QString habitId = required(row, "habit_id").toText();
            // Skips marks whose habit is not among the parked ones. With habits a and b, a mark of
            // c is dropped before its date and value are read, so a NULL there does not stop the
            // copy.
            if (!copied.contains(habitId))
                continue;
            target.habitDao().insertMarkIfAbsent(habitId, required(row, "date_key").toInteger(),
                                                 required(row, "value").toReal());
        }
    });
}

} // namespace korvane
