#pragma once

#include <functional>

namespace korvane::bench {

// Runs the event loop until `ready` holds: the queued list runs, background reads
// and repaints a step sets off. A step that never gets there ends the process with
// a message, since a figure taken before its result arrived would measure nothing.
void settle(const std::function<bool()>& ready);

// Runs the event loop until it has had nothing to do for `quietMs` (no event, no
// timer, no answer from a reader thread), and answers the milliseconds from the call
// to the last thing it did: everything a step set off, however many turns it took.
double settleUntilIdle(int quietMs = 250);

} // namespace korvane::bench
