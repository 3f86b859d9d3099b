/*
 * Scrolls the list until a given row is at the top, waiting for its layout when needed.
 * scrollToRow() starts at attempt 0 and the helper calls itself through a timer until the row has
 * a rectangle. m_scrolling is raised before the bar moves and lowered when the jump or animation
 * ends.
 */
#include "features/tasks/presentation/task_list_scroller.h"

#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"

#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace korvane {

TaskListScroller::TaskListScroller(TaskListView& view)
    : m_view(view)
{
}

void TaskListScroller::scrollToRow(int row, int durationMs)
{
    scrollWhenLaidOut(row, durationMs, 0);
}

void TaskListScroller::scrollWhenLaidOut(int row, int durationMs, int attempt)
{
    if (row < 0 || row >= m_view.listModel().rowCount())
        return;
    const QModelIndex index = m_view.listModel().index(row);
    // Up to 200 retries 8 ms apart give about 1.6 seconds, after which the request is dropped. A
    // retry passes duration 0, so a row that had to be waited for is jumped to.
    if (!m_view.visualRect(index).isValid()) {
        // Rows far down are measured a batch at a time; try again once they are.
        if (attempt < 200)
            QTimer::singleShot(8, &m_view, [this, row, attempt] { scrollWhenLaidOut(row, 0, attempt + 1); });
        return;
    }
    QScrollBar* bar = m_view.verticalScrollBar();
    // The row's top is relative to the viewport: with the bar at 300 and the row at 120, the
    // target is 420. Clamping means the last rows may stop short of the top.
    const int target = std::clamp(bar->value() + m_view.visualRect(index).top(), bar->minimum(), bar->maximum());
    m_scrolling = true;
    if (durationMs <= 0) {
        bar->setValue(target);
        m_scrolling = false;
        return;
    }
    auto* animation = new QPropertyAnimation(bar, "value", &m_view);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    QObject::connect(animation, &QPropertyAnimation::finished, &m_view, [this] { m_scrolling = false; });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace korvane
