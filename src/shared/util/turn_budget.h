#pragma once

#include <QtGlobal>

namespace korvane {

// Work the window's thread does a stretch at a time (a long list filled below its
// first screenful, a live list's first build, a feed's tasks placed) shares one budget
// per event-loop turn: whatever meets in a turn, together it stops once the turn has
// run kMilliseconds, so the window keeps its frame. A stretch always takes its first
// step, so each moves on even in a turn that others filled.
//
//     do
//         step();
//     while (!done() && TurnBudget::hasTimeLeft());
class TurnBudget
{
public:
    static constexpr qint64 kMilliseconds = 6;

    // Whether the turn running now has time left for another step. Off the window's
    // thread there are no turns to share: always true.
    static bool hasTimeLeft();
    // Whether the turn has time left for a step of about that cost, so that a step
    // dearer than the ones above (a board's column, 2 ms) starts only where it ends
    // inside the turn's budget.
    static bool hasTimeLeftFor(qint64 nanoseconds);
};

} // namespace korvane
