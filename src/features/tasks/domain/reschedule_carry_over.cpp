/*
 * Works out how a reschedule carries over a task's due time and its reminder, using local
 * wall-clock values throughout. The reminder shift does no merging itself: from Monday 14:30, a
 * bare Wednesday is 33.5 hours away and the merged Wednesday 14:30 is 48.
 */
#include "features/tasks/domain/reschedule_carry_over.h"

#include "shared/util/due_time.h"
#include "shared/util/local_date_time.h"

namespace korvane {

namespace {

// The local wall clock as a zone-free value, so that differences count wall-clock
// time and not elapsed time.
QDateTime wallClock(const QDateTime& value)
{
    const QDateTime local = value.toLocalTime();
    // UTC days all have 24 hours, so relabelling removes daylight-saving jumps.
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

} // namespace

std::optional<QDateTime> mergeRescheduledDueDate(const std::optional<QDateTime>& newDue,
                                                 const std::optional<QDateTime>& oldDue)
{
    if (!newDue || !oldDue)
        return newDue;
    // An explicit new time wins; an old date without a time has nothing to carry.
    if (hasDueTime(*newDue) || !hasDueTime(*oldDue))
        return newDue;
    const QTime oldTime = oldDue->toLocalTime().time();
    return localDateTime(newDue->toLocalTime().date(), QTime(oldTime.hour(), oldTime.minute(), oldTime.second()));
}

Value<QDateTime> shiftedReminderForReschedule(const std::optional<QDateTime>& newDue,
                                              const std::optional<QDateTime>& oldDue,
                                              const std::optional<QDateTime>& reminder)
{
    if (!newDue || !oldDue || !reminder || *newDue == *oldDue)
        return Value<QDateTime>::absent();
    const qint64 moveMillis = wallClock(*oldDue).msecsTo(wallClock(*newDue));
    // With a 48-hour move, Monday 13:30 becomes Wednesday 13:30.
    const QDateTime moved = wallClock(*reminder).addMSecs(moveMillis);
    return Value<QDateTime>(localDateTime(moved.date(), moved.time()));
}

} // namespace korvane
