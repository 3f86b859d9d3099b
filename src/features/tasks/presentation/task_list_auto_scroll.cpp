/*
 * Scrolls the list by a step that follow() derives from the drag's position and a 16 ms timer
 * applies. The timer keeps scrolling while the pointer rests, until follow() gets a step of 0 or
 * stop() is called.
 */
#include "features/tasks/presentation/task_list_auto_scroll.h"

#include "features/tasks/domain/upcoming_feed_rules.h"
#include "features/tasks/presentation/task_list_view.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace korvane {

TaskListAutoScroll::TaskListAutoScroll(TaskListView& view)
    : m_view(view)
{
    m_timer.setInterval(16);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { step(); });
}

void TaskListAutoScroll::follow(int y)
{
    m_step = dragAutoScrollStep(y, 0, m_view.viewport()->height());
    if (m_step == 0)
        stop();
    else if (!m_timer.isActive())
        m_timer.start();
}

void TaskListAutoScroll::stop()
{
    m_timer.stop();
    m_step = 0;
}

void TaskListAutoScroll::step()
{
    QScrollBar* bar = m_view.verticalScrollBar();
    // Rounds to whole scroll units, so 2.6 moves by 3 and a step under 0.5 not at all. The clamp
    // holds it at the list's ends.
    bar->setValue(std::clamp(bar->value() + int(std::lround(m_step)), bar->minimum(), bar->maximum()));
}

} // namespace korvane
