#pragma once

#include "features/tasks/presentation/task_screen_rows.h"
#include "features/tasks/presentation/task_view_environment.h"

#include <QDate>
#include <QHash>
#include <QScrollArea>

#include <functional>

class QLabel;

namespace korvane {

class CalendarCreateButton;
class CalendarEmptyDay;
class ElidedLabel;
class CalendarMonthGrid;
class TaskListView;

// A Monday-first month with up to 3 task chips per day (1 below 900 px) and, under
// it, the selected day's tasks. Tasks without a due date are not shown. It starts on
// today; the month changes with the arrows or a fast sideways swipe.
class CalendarLayout : public QScrollArea
{
    Q_OBJECT

public:
    CalendarLayout(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent = nullptr);

    void setTasks(const QList<TaskEntry>& tasks, const TaskRowContext& context);
    // Add actions, each called with the selected day; an action not given has no
    // button. An event project's page gives both ("Задача", "Мероприятие"), and an
    // empty day then offers "Добавить мероприятие".
    using DayAction = std::function<void(const QDate& day)>;
    void setCreateActions(DayAction onCreateTask, DayAction onCreateEvent);
    void shiftMonth(int delta);
    void selectDay(const QDate& day);
    QDate shownMonth() const { return m_month; }
    QDate selectedDay() const { return m_selected; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    std::shared_ptr<TaskViewEnvironment> m_environment;
    QHash<QDate, QList<TaskEntry>> m_days;
    TaskRowContext m_context;
    QDate m_month;
    QDate m_selected;
    QLabel* m_title;
    CalendarMonthGrid* m_grid;
    ElidedLabel* m_dayTitle;
    TaskListView* m_list;
    CalendarEmptyDay* m_empty;
    CalendarCreateButton* m_createTask;
    CalendarCreateButton* m_createEvent;
    DayAction m_onCreateTask;
    DayAction m_onCreateEvent;
};

} // namespace korvane
