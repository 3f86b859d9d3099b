#pragma once

#include <QString>

namespace korvane {

enum class UpdateDownloadPhase { Idle, Downloading, Installing, Done, NeedsPermission, Error };

// The line under the download dialog's progress bar.
QString updateProgressLabel(UpdateDownloadPhase phase, qint64 received, qint64 total);

} // namespace korvane
