#pragma once

namespace korvane {

// How a scheduled self-test alert could be planned.
enum class SelfTestOutcome
{
    Exact,
    Inexact,
    Failed,
};

} // namespace korvane
