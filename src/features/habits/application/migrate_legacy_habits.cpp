#include "features/habits/application/migrate_legacy_habits.h"

#include "database/daos/legacy_habit_backup.h"
#include "database/korvane_database.h"
#include "features/habits/application/copy_legacy_habits.h"
#include "features/habits/application/habit_reminders.h"
#include "shared/backend/current_user.h"
#include "shared/util/best_effort.h"

#include <QDebug>

namespace korvane {

namespace {

void migrate(KorvaneDatabase& db, const QString& userId)
{
    LegacyHabitBackup backup(db.connection());
    if (!backup.hasHabits() && !backup.hasMarks())
        return;
    // Only the account that synced this file may claim what it parked: a file synced
    // by another account, or one that never recorded its account, keeps the backups
    // rather than handing them to whoever signs in first (the person is asked instead).
    const std::optional<QString> owner = backup.fileAccountId();
    if (!owner || *owner != userId) {
        qWarning() << "legacy habits left in place: the file is not known to be this account's";
        return;
    }
    copyLegacyHabits(backup, db, userId);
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
