#pragma once

#include "database/daos/task_list_change.h"
#include "features/tasks/presentation/upcoming_feed.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <optional>

namespace korvane {

class TaskListView;

// Keeps the upcoming feed's rows in step with its two lists one task at a time: a
// task whose date, title, completion or order changes gets its one row changed,
// moved to its day, inserted or taken out, and only the day and the "Позже" count
// it touches change with it. Within a block the rows stand in the lists' order, so a
// task's place is found by binary search there. What it cannot place this way (a
// block appearing or emptying, a list built afresh) it leaves to a full build.
class UpcomingFeedFollower
{
public:
    using RowFor = std::function<TaskListRow(const TaskEntry&)>;

    explicit UpcomingFeedFollower(TaskListView& list);

    // The feed whose rows are handed to the list (its layout: the rows are the list's).
    void reset(const UpcomingFeed& feed, bool overdueCollapsed);
    // Stops following (the screen shows something else than the feed, or not all of
    // its rows yet), or goes on.
    void stop() { m_active = false; }
    void resume() { m_active = true; }
    bool isActive() const { return m_active; }

    const UpcomingFeedPlaces& places() const { return m_places; }
    // The local days on which an upcoming task is due.
    QSet<QDate> daysWithTasks() const;

    // Each makes the list's change on the rows shown; false when the feed must be
    // built again (rows already changed by earlier steps stay consistent).
    bool followUpcoming(const TaskListChange& change, const RowFor& rowFor);
    bool followOverdue(const TaskListChange& change, const QList<TaskEntry>& overdue, const QList<TaskEntry>& upcoming,
                       const RowFor& rowFor);

private:
    bool isFollowing(const TaskListChange& change) const;
    bool followUpcomingStep(const TaskListRowChange& step, const RowFor& rowFor);
    bool followOverdueStep(const TaskListRowChange& step, const QList<TaskEntry>& upcoming, const RowFor& rowFor);
    // The row of an upcoming task in the block of `day`, -1 when it is not there.
    int rowInDay(const QString& taskId, const QDate& day) const;
    bool overdueBlockShows(const QString& taskId) const;
    // The row a task goes to in its block, counted as the rows stand once the row
    // `skip` (-1: none) is taken out.
    int placeInBlock(int block, const TaskEntry& task, int skip) const;
    // Whether the "Позже" block stays as it is shown when a task goes from one block to
    // another (-1: none); it cannot appear or empty here.
    bool laterBlockHolds(int fromBlock, int toBlock) const;
    // Puts the upcoming task (its row at `oldRow`, -1: none) at its place for `day`.
    void placeUpcoming(const TaskEntry& task, int oldRow, const QDate& day, const RowFor& rowFor);
    void removeRow(int row);
    void insertRow(int row, const TaskListRow& next);
    void setTaskDay(const QString& taskId, std::optional<QDate> day);
    void countLater(int by);

    TaskListView& m_list;
    bool m_active = false;
    bool m_overdueCollapsed = false;
    UpcomingFeedPlaces m_places;
    int m_laterCount = 0;
    QHash<QString, QDate> m_taskDays;
    QHash<QDate, int> m_dayCounts;
    QSet<QString> m_shownOverdue;
};

} // namespace korvane
