#pragma once

namespace korvane {

class KorvaneDatabase;
class NotificationService;

// Copies the habits and marks an older schema parked in backup tables into the synced
// tables, then drops the backups. Runs only for a signed-in user whose file it is
// (the account the file records as having synced it);
// never fails (a failed run leaves the backups for the next start).
void migrateLegacyHabits(KorvaneDatabase& database);

// The start-up and new-day job: the migration first, then every habit's reminder.
void migrateHabitsThenSyncReminders(KorvaneDatabase& database, NotificationService& notifications);

} // namespace korvane
