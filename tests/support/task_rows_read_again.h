#pragma once

namespace korvane {
class KorvaneDatabase;
}

namespace korvane::test {

// Runs the event loop until the task rows in memory hold what was committed: a write
// of another connection is read again on a thread of its own and lands a few turns
// later, when the watched lists take it in. False when it never landed.
[[nodiscard]] bool waitForTaskRowsReadAgain(KorvaneDatabase& database);

} // namespace korvane::test
