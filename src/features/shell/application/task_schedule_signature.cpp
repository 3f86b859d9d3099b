#include "features/shell/application/task_schedule_signature.h"

#include "database/tables/tasks_table.h"

#include <QHash>

#include <algorithm>

namespace korvane {

namespace {

QString millis(const std::optional<QDateTime>& value)
{
    return QString::number(value ? value->toMSecsSinceEpoch() : 0);
}

// A 64-bit mixer (splitmix64's finalizer): every bit of the input moves every bit of
// the output, so that fields folded one after another rarely meet.
quint64 mixed(quint64 value)
{
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

quint64 folded(quint64 fingerprint, quint64 value)
{
    return mixed(fingerprint ^ mixed(value + 0x9e3779b97f4a7c15ULL));
}

// A time and its absence fold differently from any epoch millisecond.
quint64 foldedTime(quint64 fingerprint, const std::optional<QDateTime>& time)
{
    fingerprint = folded(fingerprint, time ? 1 : 0);
    return time ? folded(fingerprint, quint64(time->toMSecsSinceEpoch())) : fingerprint;
}

} // namespace

QString taskScheduleSignature(const TaskEntry& task)
{
    return QStringList{millis(task.reminderAt), millis(task.dueDate), millis(task.deadline),
                       task.assigneeUserId.value_or(QString())}
        .join(QLatin1Char(','));
}

TaskSchedule::TaskSchedule(const std::optional<QDateTime>& reminderAt, const std::optional<QDateTime>& dueDate,
                           const std::optional<QDateTime>& deadline, const std::optional<QString>& assigneeUserId)
{
    for (const std::optional<QDateTime>* time : {&reminderAt, &dueDate, &deadline}) {
        m_fingerprint = foldedTime(m_fingerprint, *time);
        if (*time)
            m_latestMs = std::max(m_latestMs, (*time)->toMSecsSinceEpoch());
    }
    m_fingerprint = folded(m_fingerprint, assigneeUserId ? 1 : 0);
    if (assigneeUserId)
        m_fingerprint = folded(m_fingerprint, quint64(qHash(*assigneeUserId, size_t(0))));
}

TaskSchedule TaskSchedule::of(const TaskEntry& task)
{
    return {task.reminderAt, task.dueDate, task.deadline, task.assigneeUserId};
}

bool TaskSchedule::hasTimeFrom(const QDate& day) const
{
    // The latest time is on `day` or later exactly when one of them is.
    return m_latestMs != kNoTime && QDateTime::fromMSecsSinceEpoch(m_latestMs).date() >= day;
}

} // namespace korvane
