/*
 * Decides where a released sheet settles by testing fling, then depth, then distance; the first
 * match wins.
 */
#include "features/tasks/domain/sheet_release.h"

#include <cmath>

namespace korvane {

namespace {

constexpr double kFlingCloseVelocity = 700;
constexpr double kUpwardRescueVelocity = -300;
constexpr double kCloseBelowInitial = 0.12;

} // namespace

SheetRelease sheetReleaseDecision(double size, double velocity, double initialSize, double maxSize)
{
    if (velocity > kFlingCloseVelocity)
        return SheetRelease::Close;
    // With an initial size of 0.5, releasing below 0.38 closes, unless the sheet moves up at 300
    // or faster.
    if (size < initialSize - kCloseBelowInitial && velocity > kUpwardRescueVelocity)
        return SheetRelease::Close;
    return std::abs(size - initialSize) <= std::abs(size - maxSize) ? SheetRelease::SnapToInitial : SheetRelease::SnapToMax;
}

} // namespace korvane
