#pragma once

#include <QString>

#include <optional>

namespace korvane {

class InMemoryNotificationService;

// Reminders belong to the account that planned them: an account's waiting alerts
// are kept beside its own database file, and a window opened for another account
// (or for nobody: a sign-out, a deleted account) cancels and forgets the ones
// before, so they never fire with that account's task titles. Called for every
// window before it is built.
void useAccountAlerts(InMemoryNotificationService& alerts, const std::optional<QString>& accountId,
                      const QString& databaseFile);

// The account's schedule file, beside its database file; none while signed out.
QString accountAlertScheduleFile(const std::optional<QString>& accountId, const QString& databaseFile);

} // namespace korvane
