#pragma once

#include <QTimer>

namespace korvane {

class TaskListView;

// Scrolls a TaskListView while a drag hovers near its top or bottom edge, faster
// the closer it gets, so a far-off day can be reached without letting go.
class TaskListAutoScroll
{
public:
    explicit TaskListAutoScroll(TaskListView& view);

    // The drag is at `y` in the viewport: scrolls, or stops outside the edge bands.
    void follow(int y);
    void stop();

private:
    void step();

    TaskListView& m_view;
    QTimer m_timer;
    double m_step = 0;
};

} // namespace korvane
