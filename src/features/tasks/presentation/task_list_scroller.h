#pragma once

namespace korvane {

class TaskListView;

// Brings a row of a TaskListView to the top on request, once the batched layout
// has reached it, and tells these scrolls from the user's own.
class TaskListScroller
{
public:
    explicit TaskListScroller(TaskListView& view);

    // Animated when `durationMs` is above 0.
    void scrollToRow(int row, int durationMs);
    bool isScrolling() const { return m_scrolling; }

private:
    void scrollWhenLaidOut(int row, int durationMs, int attempt);

    TaskListView& m_view;
    bool m_scrolling = false;
};

} // namespace korvane
