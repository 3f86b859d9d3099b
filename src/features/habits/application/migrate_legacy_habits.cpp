#include "features/habits/application/migrate_legacy_habits.h"

#include "database/daos/habit_dao.h"
#include "database/daos/legacy_habit_backup.h"
#include "database/korvane_database.h"
#include "shared/backend/current_user.h"
#include "features/habits/application/habit_reminders.h"
#include "shared/util/best_effort.h"

#include <QDebug>
#include <QSet>

#include <stdexcept>

namespace korvane {

namespace {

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
    const SqlValue reminder = row.value(QStringLiteral("reminder_minutes"));
    habit.reminderMinutes = reminder.isNull() ? std::optional<qint64>() : std::optional<qint64>(reminder.toInteger());
    habit.isArchived = required(row, "is_archived").toInteger() != 0;
    habit.userId = std::optional<QString>(userId);
    return habit;
}

void migrate(KorvaneDatabase& db, const QString& userId)
{
    LegacyHabitBackup backup(db);
    const bool hasHabits = backup.hasHabits();
    const bool hasMarks = backup.hasMarks();
    if (!hasHabits && !hasMarks)
        return;
    // Only the account that synced this file may claim what it parked: a file synced
    // by another account, or one that never recorded its account, keeps the backups
    // rather than handing them to whoever signs in first.
    const std::optional<QString> owner = backup.fileAccountId();
    if (!owner || *owner != userId) {
        qWarning() << "legacy habits left in place: the file is not known to be this account's";
        return;
    }
    QSet<QString> copied;
    if (hasHabits) {
        for (const ResultRow& row : backup.habitRows()) {
            copied.insert(required(row, "id").toText());
            db.insert(db.habits(), habitFrom(row, userId), InsertMode::InsertOrIgnore);
        }
    }
    if (hasMarks) {
        for (const ResultRow& row : backup.markRows()) {
            const QString habitId = required(row, "habit_id").toText();
            if (!copied.contains(habitId))
                continue;
            // A mark synced from another device is newer than anything parked here.
            db.habitDao().insertMarkIfAbsent(habitId, required(row, "date_key").toInteger(),
                                             required(row, "value").toReal());
        }
    }
    backup.drop();
}

} // namespace

void migrateLegacyHabits(KorvaneDatabase& database)
{
    tryBestEffortSync([&] {
        const std::optional<QString> userId = currentUserId();
        if (!userId)
            return;
        migrate(database, *userId);
    });
}

void migrateHabitsThenSyncReminders(KorvaneDatabase& database, NotificationService& notifications)
{
    migrateLegacyHabits(database);
    syncHabitReminders(database.habitDao(), notifications);
}

} // namespace korvane
