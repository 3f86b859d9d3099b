/*
 * Decides from size and speed alone where a released sheet goes, with no state of its own.
 */
#include "shared/widgets/draggable_sheet_sizes.h"

#include <algorithm>

namespace korvane {

namespace {

constexpr double kFlingDownVelocity = 700;
constexpr double kUpwardRescueVelocity = -300;

} // namespace

double DraggableSheetSizes::opening() const
{
    return std::clamp(initial, minimum, maximum);
}

DraggableSheetSettle settleReleasedSheet(const DraggableSheetSizes& sizes, double size, double velocity)
{
    const bool flungDown = velocity > kFlingDownVelocity;
    // With a minimum of 0.4, a release at 0.3 and -200 px/s counts as dropped; at -300 the strict
    // comparison fails and the sheet settles at 0.4.
    const bool droppedBelow = size < sizes.minimum && velocity > kUpwardRescueVelocity;
    if (flungDown || droppedBelow) {
        if (sizes.closesByDrag)
            return {true, 0};
        return {false, sizes.minimum};
    }
    return {false, std::clamp(size, sizes.minimum, sizes.maximum)};
}

} // namespace korvane
