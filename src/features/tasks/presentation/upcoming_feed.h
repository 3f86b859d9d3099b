#pragma once

#include "database/daos/check_item_with_task.h"
#include "features/tasks/presentation/task_list_row.h"
#include "features/tasks/presentation/task_screen_rows.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>

#include <vector>

namespace korvane {

// The number of day blocks of the upcoming feed: today and the 539 days after it.
constexpr int kUpcomingFeedDays = 540;

// Where the blocks of the upcoming feed stand among its rows. A row inserted or
// taken out moves the places after it (shift()), so they follow edits of single rows.
struct UpcomingFeedPlaces
{
    QDate today;
    // Row of the overdue header, -1 without one.
    int overdueRow = -1;
    // Row of each day block's header (index 0 = today).
    QList<int> dayRows;
    // Row of the "Позже" header, -1 without one.
    int laterRow = -1;
    // The spacer closing the feed.
    int endRow = -1;

    // The day a row belongs to (drop targets); invalid for the overdue, later and closing rows.
    QDate dayOfRow(int row) const;
    // The day block (0 = today) or, past the last day, kUpcomingFeedDays for "Позже".
    int blockOfDay(const QDate& day) const;
    // The first row of a block's tasks and the row after its block (its subtasks and
    // add row come after the tasks).
    int firstTaskRowOf(int block) const;
    int endOfBlock(int block) const;
    // Every place at or after `row` moves by `by` rows.
    void shift(int row, int by);
};

struct UpcomingFeed
{
    UpcomingFeedPlaces places;
    // The local day of each upcoming task's due date, by task id.
    QHash<QString, QDate> taskDays;
    // Upcoming tasks that are overdue by their deadline: shown once, in the overdue
    // block (empty while it is collapsed).
    QSet<QString> shownOverdue;
};

// Makes the upcoming feed's rows in their order, a stretch at a time, so that a
// screen can show its first screenful before the rest is made; where every block
// stands is known at once. The feed: the overdue block, then one block per calendar
// day from today for kUpcomingFeedDays days, then "Позже" with whatever is due after
// the last day, so no task is in the keyboard order without being shown.
class UpcomingFeedBuilder
{
public:
    // Whether the constructor places every task at once, or leaves that to placeNext().
    enum class Placing { AtOnce, InStretches };

    UpcomingFeedBuilder(QList<TaskEntry> overdue, QList<TaskEntry> upcoming, QMap<QDate, QList<CheckItemWithTask>> subtasksByDay,
                        const QDate& today, bool overdueCollapsed, bool withAddRows, TaskRowContext context,
                        Placing placing = Placing::AtOnce);

    // Sorts up to `count` more upcoming tasks into their days; true once every task is
    // placed and the blocks laid out (only then are the places and rows known).
    bool placeNext(qsizetype count);
    bool isPlaced() const { return m_feed.places.endRow >= 0; }

    const UpcomingFeedPlaces& places() const { return m_feed.places; }
    int rowCount() const { return m_feed.places.endRow + 1; }
    bool atEnd() const { return m_made == rowCount(); }
    // The next rows, at most `count`.
    QList<TaskListRow> next(int count);
    // The places, task days and tasks shown as overdue.
    const UpcomingFeed& layout() const { return m_feed; }
    // The rows that come before the block of the first day after `lastDay`: what a
    // builder over the upcoming tasks due through `lastDay` alone has in common with
    // the whole feed's (a day before today: the overdue block alone).
    int rowsThrough(const QDate& lastDay) const;

private:
    void placeTask(qsizetype index);
    void layOut();
    TaskListRow rowAt(int row) const;

    QList<TaskEntry> m_overdue;
    QList<TaskEntry> m_upcoming;
    QMap<QDate, QList<CheckItemWithTask>> m_subtasksByDay;
    bool m_overdueCollapsed;
    bool m_withAddRows;
    TaskRowContext m_context;
    UpcomingFeed m_feed;
    // Positions in `m_upcoming` of each day's tasks, and of those past the last day.
    std::vector<std::vector<qsizetype>> m_byDay;
    std::vector<qsizetype> m_later;
    std::vector<const QList<CheckItemWithTask>*> m_subtasks;
    // Day starts of the feed in UTC ms, and the upcoming tasks placed so far.
    std::vector<qint64> m_dayStarts;
    qsizetype m_placed = 0;
    int m_made = 0;
};

// The "Позже" header with its count.
TaskListRow upcomingLaterHeader(int count);

} // namespace korvane
