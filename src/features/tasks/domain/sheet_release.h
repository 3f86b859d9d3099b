#pragma once

namespace korvane {

enum class SheetRelease
{
    Close,
    SnapToInitial,
    SnapToMax,
};

// Where a dragged task sheet goes when it is let go: `size` is its share of the
// available height, `velocity` the release speed in pixels per second (downward
// positive). A fast fling down closes it; a slow release well under the initial size
// closes it too; otherwise it snaps to the nearer of its two sizes (a tie to the
// initial one).
SheetRelease sheetReleaseDecision(double size, double velocity, double initialSize, double maxSize);

} // namespace korvane
