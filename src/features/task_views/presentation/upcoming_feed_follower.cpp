/*
 * Edits the rows of the upcoming feed change by change, so that the feed need not be built again.
 * reset() takes over where the feed's blocks stand and which day each task has; from then on every
 * row removed or inserted shifts those places along with the list view. A task may be in both the
 * upcoming and the overdue list, and m_shownOverdue tells that the overdue block is the one
 * showing it. When a follow method returns false, earlier steps may already be on screen, so the
 * caller has to build the feed again and call reset().
 */
#include "features/task_views/presentation/upcoming_feed_follower.h"

#include "database/daos/task_order_key.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"

namespace korvane {

namespace {

// The task must have a due date. The day is taken in local time: at UTC+3 a task due at 22:30 UTC
// belongs to the next day.
QDate localDayOf(const TaskEntry& task)
{
    return task.dueDate->toLocalTime().date();
}

} // namespace

UpcomingFeedFollower::UpcomingFeedFollower(TaskListView& list)
    : m_list(list)
{
}

void UpcomingFeedFollower::reset(const UpcomingFeed& feed, bool overdueCollapsed)
{
    m_active = true;
    m_overdueCollapsed = overdueCollapsed;
    m_places = feed.places;
    // The later tasks are the rows between their header and the closing row: with the header at 40
    // and the closing row at 46 there are 5. A negative header row means there is no such block.
    m_laterCount = m_places.laterRow < 0 ? 0 : m_places.endRow - m_places.laterRow - 1;
    m_taskDays = feed.taskDays;
    m_shownOverdue = feed.shownOverdue;
    // Derived from m_taskDays, and kept in step with it by setTaskDay() from here on.
    m_dayCounts.clear();
    for (auto it = m_taskDays.cbegin(); it != m_taskDays.cend(); ++it)
        ++m_dayCounts[it.value()];
}

// The keys are enough: setTaskDay() erases a day when its last task leaves, so no day with a count
// of zero remains.
QSet<QDate> UpcomingFeedFollower::daysWithTasks() const
{
    QSet<QDate> days;
    days.reserve(m_dayCounts.size());
    for (auto it = m_dayCounts.cbegin(); it != m_dayCounts.cend(); ++it)
        days.insert(it.key());
    return days;
}

bool UpcomingFeedFollower::isFollowing(const TaskListChange& change) const
{
    // The feed's closing row is the list's last while the places hold.
    return m_active && !change.everything && m_list.canEditRows() && m_places.endRow == m_list.listModel().rowCount() - 1;
}

bool UpcomingFeedFollower::followUpcoming(const TaskListChange& change, const RowFor& rowFor)
{
    if (!isFollowing(change))
        return false;
    for (const TaskListRowChange& step : change.rows) {
        if (!followUpcomingStep(step, rowFor))
            return false;
    }
    return true;
}

bool UpcomingFeedFollower::followOverdue(const TaskListChange& change, const QList<TaskEntry>& overdue,
                                         const QList<TaskEntry>& upcoming, const RowFor& rowFor)
{
    if (!isFollowing(change))
        return false;
    // The overdue header comes and goes with its first and last task.
    if (overdue.isEmpty() != (m_places.overdueRow < 0))
        return false;
    // A collapsed block has no task rows for these steps to edit.
    if (m_overdueCollapsed)
        return true;
    for (const TaskListRowChange& step : change.rows) {
        if (!followOverdueStep(step, upcoming, rowFor))
            return false;
    }
    return true;
}

bool UpcomingFeedFollower::followUpcomingStep(const TaskListRowChange& step, const RowFor& rowFor)
{
    // The old day comes from the follower's own map, because the row stands where that day put it;
    // the step carries only the new state.
    const std::optional<QDate> oldDay = m_taskDays.contains(step.taskId) ? std::optional(m_taskDays.value(step.taskId)) : std::nullopt;
    const std::optional<QDate> newDay = step.row && step.row->dueDate ? std::optional(localDayOf(*step.row)) : std::nullopt;
    // A task placed in the upcoming list without a due date has no block to go to.
    if (step.to && !newDay)
        return false;
    // Shown in the overdue block, whose own list moves it.
    if (m_shownOverdue.contains(step.taskId) || (!oldDay && newDay && overdueBlockShows(step.taskId))) {
        if (newDay)
            m_shownOverdue.insert(step.taskId);
        else
            m_shownOverdue.remove(step.taskId);
        setTaskDay(step.taskId, newDay);
        return true;
    }
    // A task new to the feed has no row, which is fine; a known one that is not found means the
    // rows no longer match the map.
    const int oldRow = oldDay ? rowInDay(step.taskId, *oldDay) : -1;
    if (oldDay && oldRow < 0)
        return false;
    const int fromBlock = oldDay ? m_places.blockOfDay(*oldDay) : -1;
    const int toBlock = newDay ? m_places.blockOfDay(*newDay) : -1;
    if (!laterBlockHolds(fromBlock, toBlock))
        return false;
    // Every refusal is above this line, so a step is made whole or not at all.
    setTaskDay(step.taskId, newDay);
    if (newDay)
        placeUpcoming(*step.row, oldRow, *newDay, rowFor);
    else if (oldRow >= 0)
        removeRow(oldRow);
    // Moving from a day to the later block gives 1 - 0 = 1, moving back gives 0 - 1 = -1, and
    // between two plain days the count stays.
    if (fromBlock != toBlock)
        countLater(int(toBlock == kUpcomingFeedDays) - int(fromBlock == kUpcomingFeedDays));
    return true;
}

bool UpcomingFeedFollower::followOverdueStep(const TaskListRowChange& step, const QList<TaskEntry>& upcoming,
                                             const RowFor& rowFor)
{
    const int first = m_places.overdueRow + 1;
    if (step.from) {
        // Positions in the overdue list count from the row under its header: with the header at
        // row 0, position 2 is row 3. The checks below refuse a row outside the block or one
        // showing another task.
        const int row = first + int(*step.from);
        if (row >= m_places.dayRows.first())
            return false;
        const TaskListRow& shown = m_list.listModel().rowAt(row);
        if (shown.kind != TaskListRow::Kind::Task || shown.task.id != step.taskId)
            return false;
        if (step.to && *step.to == *step.from) {
            m_list.replaceRowAt(row, rowFor(*step.row));
            return true;
        }
    }
    // The block holds the list as it stands between the steps.
    const int shownOverdue = m_places.dayRows.first() - first - (step.from ? 1 : 0);
    if (step.to && (*step.to < 0 || *step.to > shownOverdue))
        return false;
    const std::optional<QDate> upcomingDay = m_taskDays.contains(step.taskId) ? std::optional(m_taskDays.value(step.taskId)) : std::nullopt;
    // Leaving the overdue block for its day: its upcoming row is the one to show.
    const TaskEntry* stillUpcoming = nullptr;
    if (!step.to && upcomingDay) {
        // A removal carries no task to draw, so it is looked up in the upcoming list. If it is not
        // there, the two lists disagree for now and the feed is built again.
        for (const TaskEntry& task : upcoming) {
            if (task.id == step.taskId) {
                stillUpcoming = &task;
                break;
            }
        }
        if (!stillUpcoming || !laterBlockHolds(-1, m_places.blockOfDay(*upcomingDay)))
            return false;
    }
    // Coming into the overdue block from its day.
    const int dayRow = step.to && !step.from && upcomingDay && !m_shownOverdue.contains(step.taskId)
        ? rowInDay(step.taskId, *upcomingDay) : -1;
    if (dayRow >= 0 && !laterBlockHolds(m_places.blockOfDay(*upcomingDay), -1))
        return false;

    if (step.from)
        removeRow(first + int(*step.from));
    // Before the insertion below: the day's row lies under the overdue block, so removing it
    // leaves the target row alone, while inserting first would push dayRow down by one.
    if (dayRow >= 0) {
        removeRow(dayRow);
        if (m_places.blockOfDay(*upcomingDay) == kUpcomingFeedDays)
            countLater(-1);
    }
    if (step.to) {
        insertRow(first + int(*step.to), rowFor(*step.row));
        // Marked only when the upcoming list has the task too, so that its steps there change the
        // map and not the rows.
        if (upcomingDay)
            m_shownOverdue.insert(step.taskId);
        return true;
    }
    m_shownOverdue.remove(step.taskId);
    if (stillUpcoming) {
        placeUpcoming(*stillUpcoming, -1, *upcomingDay, rowFor);
        if (m_places.blockOfDay(*upcomingDay) == kUpcomingFeedDays)
            countLater(1);
    }
    return true;
}

// Returns -1 when the task has no row in that day's block. The tasks come first in a block, so the
// first row of another kind ends the search.
int UpcomingFeedFollower::rowInDay(const QString& taskId, const QDate& day) const
{
    const int block = m_places.blockOfDay(day);
    if (block == kUpcomingFeedDays && m_places.laterRow < 0)
        return -1;
    const TaskListModel& model = m_list.listModel();
    const int end = m_places.endOfBlock(block);
    for (int row = m_places.firstTaskRowOf(block); row < end; ++row) {
        const TaskListRow& shown = model.rowAt(row);
        if (shown.kind != TaskListRow::Kind::Task)
            break;
        if (shown.task.id == taskId)
            return row;
    }
    return -1;
}

// Needed besides m_shownOverdue, which leaves out tasks the upcoming list has not yet reported:
// when one arrives there, its row may already be in the overdue block.
bool UpcomingFeedFollower::overdueBlockShows(const QString& taskId) const
{
    if (m_places.overdueRow < 0 || m_overdueCollapsed)
        return false;
    const TaskListModel& model = m_list.listModel();
    for (int row = m_places.overdueRow + 1; row < m_places.dayRows.first(); ++row) {
        if (model.rowAt(row).task.id == taskId)
            return true;
    }
    return false;
}

// Gives the row to insert at once row `skip` is gone; -1 skips nothing. With tasks at rows 10 to
// 12, the add row at 13 and skip 10, a key between those of rows 11 and 12 first tests row 12,
// then row 11, and gives 11: the old row 11 has by then moved up to 10.
int UpcomingFeedFollower::placeInBlock(int block, const TaskEntry& task, int skip) const
{
    const TaskListModel& model = m_list.listModel();
    const TaskOrderKey key = TaskOrderKey::of(task);
    const int first = m_places.firstTaskRowOf(block);
    const int end = m_places.endOfBlock(block);
    const bool skipInside = skip >= first && skip < end;
    // The block's tasks come first, in the lists' order; its subtasks and add row after.
    // Searched as if the row `skip` were gone already.
    int low = 0;
    int high = end - first - (skipInside ? 1 : 0);
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const int row = first + middle + (skipInside && first + middle >= skip ? 1 : 0);
        const TaskListRow& shown = model.rowAt(row);
        if (shown.kind == TaskListRow::Kind::Task && shown.task.orderKey() < key)
            low = middle + 1;
        else
            high = middle;
    }
    // A skipped row above the block moves the whole block up by one.
    return first + low - (skip >= 0 && skip < first ? 1 : 0);
}

// The later block's header comes with its first task and goes with its last, which these edits
// cannot do. -1 stands for no block on that side.
bool UpcomingFeedFollower::laterBlockHolds(int fromBlock, int toBlock) const
{
    if (fromBlock == toBlock)
        return true;
    if (toBlock == kUpcomingFeedDays && m_places.laterRow < 0)
        return false;
    return !(fromBlock == kUpcomingFeedDays && m_laterCount == 1);
}

void UpcomingFeedFollower::placeUpcoming(const TaskEntry& task, int oldRow, const QDate& day, const RowFor& rowFor)
{
    const int at = placeInBlock(m_places.blockOfDay(day), task, oldRow);
    // The place is counted as if the old row were gone, so an equal number means the task stays
    // put and only its content changes.
    if (at == oldRow) {
        m_list.replaceRowAt(oldRow, rowFor(task));
        return;
    }
    if (oldRow >= 0)
        removeRow(oldRow);
    insertRow(at, rowFor(task));
}

void UpcomingFeedFollower::removeRow(int row)
{
    m_list.removeRowAt(row);
    m_places.shift(row + 1, -1);
}

void UpcomingFeedFollower::insertRow(int row, const TaskListRow& next)
{
    // Shifted from `row` itself: a task put at a block's end takes the row of the next header,
    // which has to move down.
    m_places.shift(row, 1);
    // A row inserted at a block's start goes after its header, which did not move.
    m_list.insertRowAt(row, next);
}

void UpcomingFeedFollower::setTaskDay(const QString& taskId, std::optional<QDate> day)
{
    // The old day gives up its count before the new one gains it, so setting the same day again
    // leaves the numbers as they were.
    if (const auto old = m_taskDays.constFind(taskId); old != m_taskDays.cend()) {
        const auto count = m_dayCounts.find(old.value());
        if (count != m_dayCounts.end() && --count.value() == 0)
            m_dayCounts.erase(count);
        m_taskDays.erase(old);
    }
    if (day) {
        m_taskDays.insert(taskId, *day);
        ++m_dayCounts[*day];
    }
}

void UpcomingFeedFollower::countLater(int by)
{
    if (by == 0 || m_places.laterRow < 0)
        return;
    m_laterCount += by;
    // The header shows the count, so it is drawn again with the new one.
    m_list.replaceRowAt(m_places.laterRow, upcomingLaterHeader(m_laterCount));
}

} // namespace korvane
