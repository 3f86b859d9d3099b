#pragma once

namespace korvane::test {

// Pins what tests must not inherit from the machine: the time zone (one with a
// daylight-saving change), the locale and the standard paths.
void pinTestEnvironment();

} // namespace korvane::test
