#pragma once

#include "shared/providers/live_value.h"
#include "shared/providers/provider_scope.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace korvane {

constexpr int kMaxRecentTaskIds = 12;

// The task ids of the newest activity entries: no blanks, each id once at its first
// (newest) place, at most twelve.
QStringList distinctRecentTaskIds(const QList<std::optional<QString>>& ids);

// The recently touched tasks, newest first, following the activity log.
extern const Provider<std::shared_ptr<LiveValue<QStringList>>> recentTaskIdsProvider;

} // namespace korvane
