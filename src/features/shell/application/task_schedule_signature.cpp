#include "features/shell/application/task_schedule_signature.h"

#include "database/tables/tasks_table.h"

namespace korvane {

namespace {

QString millis(const std::optional<QDateTime>& value)
{
    return QString::number(value ? value->toMSecsSinceEpoch() : 0);
}

} // namespace

QString taskScheduleSignature(const TaskEntry& task)
{
    return QStringList{millis(task.reminderAt), millis(task.dueDate), millis(task.deadline),
                       task.assigneeUserId.value_or(QString())}
        .join(QLatin1Char(','));
}

} // namespace korvane

namespace korvane {

TaskSchedule TaskSchedule::of(const TaskEntry& task)
{
    return {task.reminderAt.value_or(QDateTime()), task.dueDate.value_or(QDateTime()),
            task.deadline.value_or(QDateTime()), task.assigneeUserId.value_or(QString())};
}

bool TaskSchedule::hasTimeFrom(const QDate& day) const
{
    for (const QDateTime* time : {&reminderAt, &dueDate, &deadline}) {
        if (time->isValid() && time->date() >= day)
            return true;
    }
    return false;
}

} // namespace korvane
