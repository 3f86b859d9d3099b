#pragma once

#include "database/daos/check_item_with_task.h"
#include "database/tables/tasks_table.h"
#include "features/tasks/presentation/listed_task.h"

#include <QDate>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace korvane {

struct TaskTileAssignee
{
    QString displayName;
    QString userId;
    std::optional<QString> avatarUrl;
    bool operator==(const TaskTileAssignee&) const = default;
};

// What a row of a project's sections knows of its section. A header with one is the
// section's header (collapse control, count, actions menu, drag handle, and a drop
// target for tasks); an add row with one adds into that section.
struct TaskListSection
{
    std::optional<QString> sectionId; // none: the tasks without a section
    bool collapsed = false;
    bool hasMenu = false;
    bool draggable = false;
    bool operator==(const TaskListSection&) const = default;
};

// What a row that is not a task may carry beyond its title, count and day. Held apart
// and shared by the row's copies: a list of thousands of tasks would carry its room in
// each of them.
struct TaskListRowHeading : QSharedData
{
    QString key;                            // Header: what its buttons act on ("overdue"); AddTask, Spacer: tells it apart
    QStringList actions;                    // Header: text buttons on the right, first in accent
    std::optional<bool> expanded;           // Header: an arrow button after them (up: expanded), the next action
    int spacerHeight = 0;                   // Spacer
    std::optional<TaskListSection> section; // Header, AddTask: see TaskListSection
    bool operator==(const TaskListRowHeading& other) const
    {
        return key == other.key && actions == other.actions && expanded == other.expanded
            && spacerHeight == other.spacerHeight && section == other.section;
    }
};

// One row of a task list view. Most rows are tasks; the others are the pieces a
// screen puts between them (group headers, day headers, subtasks, the add row).
struct TaskListRow
{
    enum class Kind
    {
        Task,
        Header,    // group or section title, with an optional count or buttons
        DayHeader, // a day of the upcoming feed
        Subtask,
        AddTask,
        Spacer,    // fixed free space
    };

    ListedTask task;                      // Task: entry() gives the whole task
    std::optional<QString> projectName;   // Task: none shows "Входящие"
    QStringList labelNames;               // Task
    // Held apart: few rows have one, and a list of thousands would carry its room in each.
    std::shared_ptr<const TaskTileAssignee> assignee;
    std::shared_ptr<const CheckItemWithTask> subtaskData; // Subtask; shared so task rows stay light to copy
    QString title;                        // Header, DayHeader
    QDate day;                            // DayHeader, AddTask preset
    std::optional<int> count;             // Header: the number after the title
    Kind kind = Kind::Task;
    int checkDone = 0;
    int checkTotal = 0;
    int repeat = 0;                       // Task: 1, 2… where a task stands again in a later group
    // Which of the four details above the window's row details filled in (a bit
    // each), rather than the screen: those it brings up to date when they change.
    enum FilledDetail : quint8
    {
        ProjectName = 1,
        Labels = 2,
        CheckCounts = 4,
        Assignee = 8,
    };
    quint8 filledDetails = 0;
    bool showsProject = true;             // Task: false on its project's own page, which names it already
    bool lastInGroup = false;             // Task: 12 px below instead of 8

    // The heading's parts (see TaskListRowHeading); a task row has none.
    const QString& headerKey() const { return heading().key; }
    const QStringList& headerActions() const { return heading().actions; }
    std::optional<bool> expanded() const { return heading().expanded; }
    int spacerHeight() const { return heading().spacerHeight; }
    const std::optional<TaskListSection>& section() const { return heading().section; }
    const TaskListRowHeading& heading() const;
    // To set them: the row's own heading, made on the first call.
    TaskListRowHeading& editHeading();

    const CheckItemWithTask& subtask() const;
    void setAssignee(std::optional<TaskTileAssignee> shown);

    // Identity across updates: a task keeps its row while it moves.
    QString key() const;
    bool operator==(const TaskListRow& other) const;

    static TaskListRow forTask(const TaskEntry& task);
    static TaskListRow header(const QString& title, std::optional<int> count = std::nullopt, const QString& key = {});
    static TaskListRow dayHeader(const QDate& day);
    static TaskListRow addTask(const QDate& presetDay = {}, const QString& key = {});
    static TaskListRow spacer(int height, const QString& key);
    static TaskListRow forSubtask(const CheckItemWithTask& subtask);

private:
    QSharedDataPointer<TaskListRowHeading> m_heading;
};

// Every row of a list carries one: every member counts.
static_assert(sizeof(void*) != 8 || sizeof(TaskListRow) <= 312);

} // namespace korvane

// Moving rows around in a list (an insert near the top of 10,000) is a memmove: every
// member is a pointer to shared data or a plain value.
Q_DECLARE_TYPEINFO(korvane::TaskListRow, Q_RELOCATABLE_TYPE);
