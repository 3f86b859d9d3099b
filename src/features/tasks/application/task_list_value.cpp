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

void TaskListValue::onUserChanged()
{
    if (m_opensPerUser)
        reopen();
    else
        update();
}

void TaskListValue::reopen()
{
    try {
        m_query = m_open(m_calendarDay ? m_calendarDay->day() : QDateTime());
    } catch (const std::exception& error) {
        // A list that cannot be asked for (a project list without its project).
        m_query.reset();
        m_sameRows = false;
        m_lastChange = TaskListChange::whole();
        setValue(AsyncValue<QList<TaskEntry>>::error(QString::fromUtf8(error.what())));
        return;
    }
    // The new query's first answer replaces the rows held.
    m_sameRows = false;
    connect(m_query.get(), &LiveQueryBase::changed, this, &TaskListValue::onQueryChanged);
}

void TaskListValue::onQueryChanged()
{
    const auto* source = dynamic_cast<const TaskListChangeSource*>(m_query.get());
    if (source && followRows(source->lastChange()))
        return;
    update();
}

bool TaskListValue::followRows(const TaskListChange& change)
{
    if (change.everything || !m_sameRows || !value().hasData() || !m_query->value().hasData())
        return false;
    QList<TaskEntry> tasks = takeValue().value();
    for (const TaskListRowChange& row : change.rows)
        applyRowChange(tasks, row);
    // The same rows as the query's, or the whole list is taken again.
    const bool followed = tasks.size() == m_query->value().value().size();
    putBack(AsyncValue<QList<TaskEntry>>::data(std::move(tasks)));
    if (!followed)
        return false;
    m_lastChange = change;
    Q_EMIT changed();
    return true;
}

void TaskListValue::update()
{
    if (!m_query)
        return;
    const AsyncValue<QList<TaskEntry>>& source = m_query->value();
    m_lastChange = TaskListChange::whole();
    if (source.hasError()) {
        m_sameRows = false;
        setValue(AsyncValue<QList<TaskEntry>>::error(source.errorMessage()));
        return;
    }
    if (!source.hasData())
        return;
    QList<TaskEntry> tasks = source.value();
    const bool hide = m_hideOthers && m_hideOthers->value().hasData() && m_hideOthers->value().value();
    m_sameRows = true;
    if (hide) {
        // The signed-in user is read on each run; signed out, nothing is hidden.
        if (const std::optional<QString> userId = tryBestEffortSync(currentUserId).value_or(std::nullopt)) {
            tasks = filterAssignedToOthers(tasks, *userId);
            m_sameRows = false;
        }
    }
    // An equal list its query made again (from the rows in memory, after the answer
    // read while they loaded) replaces the one held without a word: nothing shown
    // changes, and the older copy is let go.
    adoptValue(AsyncValue<QList<TaskEntry>>::data(std::move(tasks)));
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
