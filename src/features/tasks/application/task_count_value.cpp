/*
 * Holds one open count and republishes its number. A new day, a changed setting or a changed
 * sign-in can lead to reopen(), which works out the kept user, opens a fresh count and connects it
 * to forward().
 */
#include "features/tasks/application/task_count_value.h"

#include "features/tasks/application/task_calendar_day.h"
#include "shared/backend/current_user.h"
#include "shared/util/best_effort.h"

namespace korvane {

TaskCountValue::TaskCountValue(OpenCount open, std::shared_ptr<TaskCalendarDay> calendarDay,
                               std::shared_ptr<LiveValue<bool>> hideOthers, bool opensPerUser)
    : m_open(std::move(open))
    , m_calendarDay(std::move(calendarDay))
    , m_hideOthers(std::move(hideOthers))
    , m_opensPerUser(opensPerUser)
{
    if (m_calendarDay)
        connect(m_calendarDay.get(), &TaskCalendarDay::dayChanged, this, &TaskCountValue::reopen);
    // With the setting loading and then turning out false, the kept user stays empty both times,
    // so the open count is left alone. With m_opensPerUser the signal itself is enough, even when
    // keptUser() is unchanged.
    const auto reopenIfKeptUserChanged = [this] {
        if (m_opensPerUser || keptUser() != m_openedFor)
            reopen();
    };
    if (m_hideOthers)
        connect(m_hideOthers.get(), &LiveValueBase::changed, this, reopenIfKeptUserChanged);
    if (m_hideOthers || m_opensPerUser)
        connect(&signedInUserChanges(), &SignedInUserChanges::changed, this, reopenIfKeptUserChanged);
    reopen();
}

std::optional<QString> TaskCountValue::keptUser() const
{
    // As the lists do: hidden only once the setting says so and someone is signed in.
    const bool hide = m_hideOthers && m_hideOthers->value().hasData() && m_hideOthers->value().value();
    // A lookup that yields no user hides nothing.
    return hide ? tryBestEffortSync(currentUserId).value_or(std::nullopt) : std::nullopt;
}

void TaskCountValue::reopen()
{
    // Cut off first, so that a late change of the old count cannot call forward().
    if (m_count)
        disconnect(m_count.get(), nullptr, this, nullptr);
    // Recorded before the open, so a failed open is not repeated for the same kept user.
    m_openedFor = keptUser();
    try {
        m_count = m_open(m_calendarDay ? m_calendarDay->day() : QDateTime(), m_openedFor);
    } catch (const std::exception& error) {
        m_count.reset();
        setValue(AsyncValue<int>::error(QString::fromUtf8(error.what())));
        return;
    }
    connect(m_count.get(), &LiveQueryBase::changed, this, &TaskCountValue::forward);
    // The new count may have its number already, and then no signal would bring it.
    forward();
}

void TaskCountValue::forward()
{
    if (!m_count || m_count->value().isLoading())
        return;
    const AsyncValue<int>& source = m_count->value();
    // A count of 5 reopened as 5 is not announced again.
    if (source.hasData() && value().hasData() && value().value() == source.value())
        return;
    setValue(source);
}

} // namespace korvane
