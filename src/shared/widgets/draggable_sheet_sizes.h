#pragma once

namespace korvane {

// The heights a draggable sheet may take, as shares of its window's height.
struct DraggableSheetSizes
{
    double initial = 0.7;
    double minimum = 0.4;
    double maximum = 0.95;
    // Whether pulling the sheet down (below its minimum, or a fast fling) closes it;
    // otherwise it stops at its minimum.
    bool closesByDrag = true;

    // The size it opens at: the initial one, brought into the range.
    double opening() const;
    // The smallest size a drag may reach: down to nothing when a drag can close it.
    double dragFloor() const { return closesByDrag ? 0.0 : minimum; }
};

// Where a released sheet goes: closed, or settled at `size`.
struct DraggableSheetSettle
{
    bool close = false;
    double size = 0;
};

// A sheet let go at `size` with a vertical speed of `velocity` pixels per second
// (downward positive). A fling down faster than 700 px/s, or a release below the
// minimum without an upward fling faster than 300 px/s, closes a sheet that closes by
// drag and sends any other to its minimum; elsewhere it stays where it was let go,
// kept within its range.
DraggableSheetSettle settleReleasedSheet(const DraggableSheetSizes& sizes, double size, double velocity);

} // namespace korvane
