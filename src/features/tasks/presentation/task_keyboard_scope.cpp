#include "features/tasks/presentation/task_keyboard_scope.h"

#include "features/tasks/application/task_keyboard_focus.h"

#include <QTimer>

namespace korvane {

TaskKeyboardScope::TaskKeyboardScope(TaskKeyboardFocus& focus, QObject* parent)
    : QObject(parent)
    , m_focus(&focus)
{
}

void TaskKeyboardScope::setTaskIds(const QStringList& ids)
{
    if (!m_first && ids == m_ids)
        return;
    m_first = false;
    m_ids = ids;
    if (m_pending)
        return;
    m_pending = true;
    // After the frame: the report never lands in the middle of a rebuild.
    QTimer::singleShot(0, this, &TaskKeyboardScope::report);
}

void TaskKeyboardScope::report()
{
    m_pending = false;
    if (m_focus)
        m_focus->setVisibleTasks(m_ids);
}

} // namespace korvane
