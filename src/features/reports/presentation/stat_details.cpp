/*
 * Turns the figures of the statistics into task lists for the detail sheet, one function per
 * number that can be tapped. The three completed lists go through completedRows() and are for
 * viewing, while the overdue list also offers to move its tasks to today, with an undo. The rows
 * are copies of the stats passed in, so an open sheet does not follow later changes.
 */
#include "features/reports/presentation/stat_details.h"

#include "features/reports/application/activity_event_renderer.h"
#include "features/reports/presentation/stat_detail_sheet.h"
#include "features/reports/presentation/stats_texts.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "shared/providers/provider_scope.h"
#include "shared/util/local_date_time.h"
#include "shared/widgets/app_snack.h"

#include <QPointer>
#include <QWidget>

namespace korvane {

namespace {

// alwaysTime is handed on to completedMeta(), and the final true gives the row a check mark and a
// struck title.
QList<StatTaskRowData> completedRows(const QList<CompletedTaskRef>& refs, bool alwaysTime)
{
    // Read once, so the rows are compared with the same day even if midnight passes during the
    // loop.
    const QDate today = QDate::currentDate();
    QList<StatTaskRowData> rows;
    for (const CompletedTaskRef& ref : refs)
        rows.append({ref.task(), completedMeta(ref.completedAt, alwaysTime, today), true});
    return rows;
}

} // namespace

void showCompletedTodayDetails(QWidget* context, ProviderScope& scope, const ProductivityStats& stats)
{
    showStatDetailSheet(context, scope, QStringLiteral("Выполнено сегодня"),
                        QStringLiteral("Задачи, которые вы завершили сегодня. Нажмите, чтобы открыть."),
                        completedRows(stats.completedTodayTasks, false), QStringLiteral("Пока ничего не выполнено"));
}

void showCompletedThisWeekDetails(QWidget* context, ProviderScope& scope, const ProductivityStats& stats)
{
    showStatDetailSheet(context, scope, QStringLiteral("Выполнено за неделю"),
                        QStringLiteral("Задачи, завершённые с начала недели. Нажмите, чтобы открыть."),
                        completedRows(stats.completedThisWeekTasks, false), QStringLiteral("Пока ничего не выполнено"));
}

void showCompletedOnDayDetails(QWidget* context, ProviderScope& scope, const ProductivityStats& stats, const QDate& day)
{
    showStatDetailSheet(context, scope, QStringLiteral("Выполнено ") + ActivityEventRenderer::dayMonth(day),
                        QStringLiteral("Задачи, завершённые в этот день. Нажмите, чтобы открыть."),
                        completedRows(stats.completedByDay.value(day), true), QStringLiteral("В этот день ничего не выполнено"));
}

void showOverdueDetails(QWidget* context, ProviderScope& scope, const ProductivityStats& stats)
{
    const QDate today = QDate::currentDate();
    QList<StatTaskRowData> rows;
    for (const TaskEntry& task : stats.overdueTasks)
        rows.append({task, overdueMeta(task.dueDate, today), false});
    std::optional<StatDetailAction> action;
    if (!rows.isEmpty()) {
        // This copy still has the original due dates, which the undo below needs once the tasks
        // have been moved.
        const QList<TaskEntry> tasks = stats.overdueTasks;
        // Guards against the calling widget being destroyed while the sheet is open.
        QPointer<QWidget> self(context);
        action = StatDetailAction{QStringLiteral("Перенести всё на сегодня"), [self, tasks, today, &scope] {
                                      auto controller = scope.read(taskControllerProvider);
                                      QStringList ids;
                                      for (const TaskEntry& task : tasks)
                                          ids << task.id;
                                      // Moves the tasks in one call, to the start of the day on
                                      // which the sheet was opened. If it throws, the code below
                                      // is skipped, so no undo is offered, and the sheet shows the
                                      // error.
                                      controller->rescheduleTasks(ids, localDateTime(today, QTime(0, 0)));
                                      // The tasks have been moved by now; without the widget there
                                      // is just no place to show the undo.
                                      if (!self)
                                          return;
                                      AppSnack::undo(self, QStringLiteral("Просроченные задачи перенесены на сегодня"),
                                                     [controller, tasks] {
                                                         // Each task gets back its own date, so tasks overdue
                                                         // since different days do not end up on a common
                                                         // one. The lambda has its own copies of the list and
                                                         // the controller handle, as it can run after the
                                                         // sheet has closed.
                                                         for (const TaskEntry& task : tasks)
                                                             controller->setDueDate(task.id, task.dueDate);
                                                     });
                                  }};
    }
    showStatDetailSheet(
        context, scope, QStringLiteral("Просроченные задачи"),
        QStringLiteral("Открытые задачи, у которых дата раньше сегодняшней. Это не штраф - просто напоминание разобрать "
                       "накопившееся. Перенесите их на сегодня или другой день."),
        rows, QStringLiteral("Просроченных задач нет 🎉"), action);
}

} // namespace korvane
