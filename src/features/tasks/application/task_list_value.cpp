#include "features/tasks/application/task_list_value.h"

#include "shared/backend/current_user.h"
#include "features/tasks/application/task_calendar_day.h"
#include "shared/util/best_effort.h"

namespace korvane {

TaskListValue::TaskListValue(OpenQuery open, std::shared_ptr<TaskCalendarDay> calendarDay,
                             std::shared_ptr<LiveValue<bool>> hideOthers, bool opensPerUser)
    : m_open(std::move(open))
    , m_calendarDay(std::move(calendarDay))
    , m_hideOthers(std::move(hideOthers))
    , m_opensPerUser(opensPerUser)
{
    if (m_calendarDay)
        connect(m_calendarDay.get(), &TaskCalendarDay::dayChanged, this, &TaskListValue::reopen);
    if (m_hideOthers)
        connect(m_hideOthers.get(), &LiveValueBase::changed, this, &TaskListValue::update);
    if (m_hideOthers || m_opensPerUser)
        connect(&signedInUserChanges(), &SignedInUserChanges::changed, this, &TaskListValue::onUserChanged);
    reopen();
}

TaskListValue::~TaskListValue()
{
    // The query goes first: nothing shown may point into it.
    keepOwnValue();
}

void TaskListValue::onUserChanged()
{
    if (m_opensPerUser)
        reopen();
    else
        update();
}

void TaskListValue::reopen()
{
    // The rows shown stay until the new query answers; the old query goes now.
    keepOwnValue();
    if (m_query)
        disconnect(m_query.get(), nullptr, this, nullptr);
    try {
        m_query = m_open(m_calendarDay ? m_calendarDay->day() : QDateTime());
    } catch (const std::exception& error) {
        // A list that cannot be asked for (a project list without its project).
        m_query.reset();
        m_lastChange = TaskListChange::whole();
        setValue(AsyncValue<QList<TaskEntry>>::error(QString::fromUtf8(error.what())));
        return;
    }
    connect(m_query.get(), &LiveQueryBase::changed, this, &TaskListValue::onQueryChanged);
}

void TaskListValue::onQueryChanged()
{
    if (!showsValueOf(m_query->value())) {
        update();
        return;
    }
    // The query's own list is shown: its change is made already, and is told on.
    const auto* source = dynamic_cast<const TaskListChangeSource*>(m_query.get());
    m_lastChange = source ? source->lastChange() : TaskListChange::whole();
    if (!m_lastChange.madeAgainEqual)
        Q_EMIT changed();
}

void TaskListValue::update()
{
    if (!m_query)
        return;
    const AsyncValue<QList<TaskEntry>>& source = m_query->value();
    m_lastChange = TaskListChange::whole();
    if (source.hasError()) {
        setValue(AsyncValue<QList<TaskEntry>>::error(source.errorMessage()));
        return;
    }
    if (!source.hasData())
        return;
    const bool hide = m_hideOthers && m_hideOthers->value().hasData() && m_hideOthers->value().value();
    // The signed-in user is read on each run; signed out, nothing is hidden.
    const std::optional<QString> userId = hide ? tryBestEffortSync(currentUserId).value_or(std::nullopt) : std::nullopt;
    if (userId) {
        adoptValue(AsyncValue<QList<TaskEntry>>::data(filterAssignedToOthers(source.value(), *userId)));
        return;
    }
    // An equal list (the one held while the query was opened again) gives way without
    // a word: nothing shown changes.
    showValueOf(source);
}

QList<TaskEntry> filterAssignedToOthers(const QList<TaskEntry>& tasks, const QString& userId)
{
    QList<TaskEntry> kept;
    for (const TaskEntry& task : tasks) {
        if (!task.assigneeUserId || *task.assigneeUserId == userId)
            kept.append(task);
    }
    return kept;
}

} // namespace korvane
