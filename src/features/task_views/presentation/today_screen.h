#pragma once

#include "database/daos/check_item_with_task.h"
#include "features/task_views/presentation/task_page.h"

namespace korvane {

class TaskScreenSources;
template<typename T>
class LiveValue;

// "Сегодня": overdue tasks (with "На сегодня" and "Перенести…"), today's tasks, the
// open subtasks due by today, the add row preset to today, and, when the display
// options ask, what was completed today.
class TodayScreen : public TaskPage
{
    Q_OBJECT

public:
    explicit TodayScreen(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent = nullptr);

    QList<TaskEntry> shownOverdue() const { return m_shownOverdue; }

private:
    void rebuild();
    void onHeaderAction(const QString& key, int action);
    // A widget's reschedule or quick-add request, each carried out once.
    void takeWidgetRequests();
    void rescheduleOverdue(const QList<TaskEntry>& tasks);

    TaskScreenSources* m_sources;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> m_today;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> m_overdue;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> m_completed;
    std::shared_ptr<LiveValue<QList<CheckItemWithTask>>> m_subtasks;
    QList<TaskEntry> m_shownOverdue;
    bool m_handlingReschedule = false;
    bool m_handlingQuickAdd = false;
};

} // namespace korvane
