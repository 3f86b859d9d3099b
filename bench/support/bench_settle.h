#pragma once

#include <functional>

namespace korvane::bench {

// Runs the event loop until `ready` holds: the queued list runs, background reads
// and repaints a step sets off. A step that never gets there ends the process with
// a message, since a figure taken before its result arrived would measure nothing.
void settle(const std::function<bool()>& ready);

} // namespace korvane::bench
