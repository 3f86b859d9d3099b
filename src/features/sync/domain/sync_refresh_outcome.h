/*
 * Lists the possible results of a sync refresh requested by hand.
 */
#pragma once

namespace korvane {

enum class SyncRefreshOutcome { Reconnecting, AlreadySynced, InProgress, Throttled, Unavailable, Paused, Failed };

} // namespace korvane
