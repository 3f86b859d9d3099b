#pragma once

namespace korvane::test {

// How many times slower than the ordinary build this build runs the code under test.
// Time limits that bound the code (a device's request time-out, not a wait for an
// event) are multiplied by it, so a sanitizer build under load fails only on faults.
#ifdef KORVANE_SANITIZE
inline constexpr int kBuildSpeedFactor = 4;
#else
inline constexpr int kBuildSpeedFactor = 1;
#endif

} // namespace korvane::test
