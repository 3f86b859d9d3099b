/*
 * Builds the rows of a task list, names them and compares them. The static makers fill only what
 * their kind needs and leave the other members at their defaults. key() says whether two rows
 * stand for the same thing across updates, while operator== says whether they also look and hold
 * the same. The rarer parts sit behind shared pointers, and the getters fall back to a static
 * empty value when a row has none.
 */
#include "features/tasks/presentation/task_list_row.h"

namespace korvane {

// The prefix keeps kinds apart even where their ids agree. A task with id 42 gives "t:42", and its
// second repeat in a later group "t:42#2", so both can stand in one list.
QString TaskListRow::key() const
{
    switch (kind) {
    case Kind::Task:
        if (repeat == 0)
            return QStringLiteral("t:") + task.id;
        return QStringLiteral("t:") + task.id + QLatin1Char('#') + QString::number(repeat);
    case Kind::Header:
        return QStringLiteral("h:") + (headerKey().isEmpty() ? title : headerKey());
    case Kind::DayHeader:
        return QStringLiteral("d:") + day.toString(Qt::ISODate);
    case Kind::Subtask:
        return QStringLiteral("s:") + subtask().item.id;
    case Kind::AddTask:
        return QStringLiteral("a:") + headerKey() + day.toString(Qt::ISODate);
    case Kind::Spacer:
        return QStringLiteral("g:") + headerKey();
    }
    return {};
}

// Shared parts are compared by pointer first, which settles copies of one row cheaply, and by
// content only when the pointers differ.
bool TaskListRow::operator==(const TaskListRow& other) const
{
    return kind == other.kind && task == other.task && projectName == other.projectName
        && showsProject == other.showsProject
        && labelNames == other.labelNames && checkDone == other.checkDone && checkTotal == other.checkTotal
        && (assignee == other.assignee || (assignee && other.assignee && *assignee == *other.assignee))
        && filledDetails == other.filledDetails
        && lastInGroup == other.lastInGroup && repeat == other.repeat
        && (subtaskData == other.subtaskData || (subtaskData && other.subtaskData && *subtaskData == *other.subtaskData))
        && title == other.title && count == other.count && day == other.day
        && (m_heading == other.m_heading || heading() == other.heading());
}

const TaskListRowHeading& TaskListRow::heading() const
{
    static const TaskListRowHeading none;
    return m_heading ? *m_heading : none;
}

// Dereferencing the non-const shared pointer detaches it, so an edit never reaches other copies of
// the row. For reading, use heading(), which neither allocates nor detaches.
TaskListRowHeading& TaskListRow::editHeading()
{
    if (!m_heading)
        m_heading = new TaskListRowHeading;
    return *m_heading;
}

void TaskListRow::setAssignee(std::optional<TaskTileAssignee> shown)
{
    assignee = shown ? std::make_shared<const TaskTileAssignee>(std::move(*shown)) : nullptr;
}

const CheckItemWithTask& TaskListRow::subtask() const
{
    static const CheckItemWithTask none;
    return subtaskData ? *subtaskData : none;
}

TaskListRow TaskListRow::forTask(const TaskEntry& task)
{
    TaskListRow row;
    row.task = task;
    return row;
}

TaskListRow TaskListRow::header(const QString& title, std::optional<int> count, const QString& key)
{
    TaskListRow row;
    row.kind = Kind::Header;
    row.title = title;
    row.count = count;
    // Without a key no heading is allocated, and the title becomes the row's identity.
    if (!key.isEmpty())
        row.editHeading().key = key;
    return row;
}

TaskListRow TaskListRow::dayHeader(const QDate& day)
{
    TaskListRow row;
    row.kind = Kind::DayHeader;
    row.day = day;
    return row;
}

TaskListRow TaskListRow::addTask(const QDate& presetDay, const QString& key)
{
    TaskListRow row;
    row.kind = Kind::AddTask;
    row.day = presetDay;
    if (!key.isEmpty())
        row.editHeading().key = key;
    return row;
}

TaskListRow TaskListRow::spacer(int height, const QString& key)
{
    TaskListRow row;
    row.kind = Kind::Spacer;
    TaskListRowHeading& heading = row.editHeading();
    heading.spacerHeight = height;
    heading.key = key;
    return row;
}

TaskListRow TaskListRow::forSubtask(const CheckItemWithTask& subtask)
{
    TaskListRow row;
    row.kind = Kind::Subtask;
    row.subtaskData = std::make_shared<const CheckItemWithTask>(subtask);
    return row;
}

} // namespace korvane
