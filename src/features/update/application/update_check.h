#pragma once

#include "features/update/domain/update_check_result.h"

#include <qcoro/qcorotask.h>

namespace korvane {

class UpdateRepository;

// The check the user starts in the settings (and the silent one at start-up). Never
// throws: every failure becomes an error result with one of the three messages.
QCoro::Task<UpdateCheckResult> checkForUpdatesManually(UpdateRepository& repository);
// The start-up check: the same, with the result dropped.
QCoro::Task<> checkForUpdates(UpdateRepository& repository);
// Clears a cached update package of the version now running (it has been installed).
void cleanupCompletedUpdate(const QString& runningVersion);

} // namespace korvane
