#pragma once

#include <QString>

namespace korvane {

class KorvaneDatabase;
class LegacyHabitBackup;

// Copies the parked habits into `target`'s synced tables as `userId`'s, with the
// marks of the copied habits, in one transaction. A habit already there stays as it
// is, and so does a mark already set for that day (a mark synced from another device
// is newer than anything parked). Throws on a parked row it cannot read (a required
// column holding NULL); nothing is then written. The backups are not dropped here.
void copyLegacyHabits(LegacyHabitBackup& source, KorvaneDatabase& target, const QString& userId);

} // namespace korvane
