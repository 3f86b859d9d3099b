/*
 * Turns overdue tasks, upcoming tasks and subtasks into one flat run of rows. Tasks are first
 * sorted into day blocks as positions, then layOut() fixes where the blocks start, and after that
 * next() makes rows on demand by mapping a row number back to its block. The places must be laid
 * out before rows are asked for. They can afterwards answer drop and insert questions, and shift()
 * keeps them in step with single-row edits.
 */
#include "features/tasks/presentation/upcoming_feed.h"

#include <QDateTime>

#include <algorithm>
#include <vector>

namespace korvane {

// The last header at or before `row` decides the day. With headers at 3 and 9, row 7 finds the
// header at 9 as the first one after it, index 1, so the offset is 0: today.
QDate UpcomingFeedPlaces::dayOfRow(int row) const
{
    if (dayRows.isEmpty() || row < dayRows.first() || row >= endOfBlock(kUpcomingFeedDays - 1))
        return {};
    const auto after = std::upper_bound(dayRows.cbegin(), dayRows.cend(), row);
    return today.addDays(after - dayRows.cbegin() - 1);
}

// Clamped at both ends: yesterday gives block 0, and a day 600 days ahead gives 540, the block
// after the last day.
int UpcomingFeedPlaces::blockOfDay(const QDate& day) const
{
    const qint64 offset = std::max<qint64>(0, today.daysTo(day));
    return int(std::min<qint64>(offset, kUpcomingFeedDays));
}

// Needs laid-out places, and for block kUpcomingFeedDays an existing later header, since laterRow
// is -1 without one.
int UpcomingFeedPlaces::firstTaskRowOf(int block) const
{
    return (block < kUpcomingFeedDays ? dayRows.at(block) : laterRow) + 1;
}

int UpcomingFeedPlaces::endOfBlock(int block) const
{
    if (block + 1 < kUpcomingFeedDays)
        return dayRows.at(block + 1);
    if (block + 1 == kUpcomingFeedDays && laterRow >= 0)
        return laterRow;
    return endRow;
}

// A header standing exactly at `row` moves too, so a row inserted at the end of a block lengthens
// that block: headers 3 and 9 with shift(9, 1) become 3 and 10. A missing header stays at -1,
// below any valid row.
void UpcomingFeedPlaces::shift(int row, int by)
{
    const auto moveIfAfter = [row, by](int& place) {
        if (place >= row)
            place += by;
    };
    moveIfAfter(overdueRow);
    for (auto it = std::lower_bound(dayRows.begin(), dayRows.end(), row); it != dayRows.end(); ++it)
        *it += by;
    moveIfAfter(laterRow);
    moveIfAfter(endRow);
}

namespace {

// The overdue tasks an upcoming list may hold too: due today or later, overdue by
// their deadline. Compared in UTC, so that most tasks cost no conversion.
QSet<QString> overdueDueFromToday(const QList<TaskEntry>& overdue, const QDate& today)
{
    const qint64 start = QDateTime(today, QTime(0, 0)).toMSecsSinceEpoch();
    QSet<QString> ids;
    for (const TaskEntry& task : overdue) {
        if (task.dueDate && task.dueDate->toMSecsSinceEpoch() >= start)
            ids.insert(task.id);
    }
    return ids;
}

} // namespace

TaskListRow upcomingLaterHeader(int count)
{
    return TaskListRow::header(QStringLiteral("Позже"), count, QStringLiteral("later"));
}

namespace {

// The start of each day of the feed and of the day after its last, in UTC ms: a due
// date finds its day by binary search, without a conversion to local time.
std::vector<qint64> dayStarts(const QDate& today)
{
    // Holds 541 entries, the last being the exclusive end of the feed. Each is taken from its own
    // local midnight rather than by adding 24 hours, so days of 23 or 25 hours at a clock change
    // keep their true bounds.
    std::vector<qint64> starts;
    starts.reserve(kUpcomingFeedDays + 1);
    for (int offset = 0; offset <= kUpcomingFeedDays; ++offset)
        starts.push_back(QDateTime(today.addDays(offset), QTime(0, 0)).toMSecsSinceEpoch());
    return starts;
}

} // namespace

UpcomingFeedBuilder::UpcomingFeedBuilder(QList<TaskEntry> overdue, QList<TaskEntry> upcoming,
                                         QMap<QDate, QList<CheckItemWithTask>> subtasksByDay, const QDate& today,
                                         bool overdueCollapsed, bool withAddRows, TaskRowContext context, Placing placing)
    : m_overdue(std::move(overdue))
    , m_upcoming(std::move(upcoming))
    , m_subtasksByDay(std::move(subtasksByDay))
    , m_overdueCollapsed(overdueCollapsed)
    , m_withAddRows(withAddRows)
    , m_context(std::move(context))
    , m_byDay(kUpcomingFeedDays)
    , m_subtasks(kUpcomingFeedDays, nullptr)
    , m_dayStarts(dayStarts(today))
{
    m_feed.places.today = today;
    m_feed.taskDays.reserve(m_upcoming.size());
    // Must be set before any task is placed, as placeTask() leaves these tasks out of the days.
    // While the overdue block is collapsed the set is empty, so they appear in their day instead.
    m_feed.shownOverdue = overdueCollapsed ? QSet<QString>() : overdueDueFromToday(m_overdue, today);
    if (placing == Placing::AtOnce)
        placeNext(m_upcoming.size());
}

bool UpcomingFeedBuilder::placeNext(qsizetype count)
{
    if (isPlaced())
        return true;
    // One pass sorts the tasks into their day without copying them.
    const qsizetype end = std::min(m_upcoming.size(), m_placed + count);
    for (; m_placed < end; ++m_placed)
        placeTask(m_placed);
    if (m_placed < m_upcoming.size())
        return false;
    // Reached once, because endRow is set here and isPlaced() then returns early. An empty task
    // list gets here on the first call.
    layOut();
    return true;
}

void UpcomingFeedBuilder::placeTask(qsizetype index)
{
    const TaskEntry& task = m_upcoming.at(index);
    if (!task.dueDate)
        return;
    const QDate& today = m_feed.places.today;
    const qint64 due = task.dueDate->toMSecsSinceEpoch();
    // A due time exactly at a day's start belongs to that day. Before today the result is -1, from
    // the end of the last day on it is 540.
    const qsizetype block = std::upper_bound(m_dayStarts.cbegin(), m_dayStarts.cend(), due) - m_dayStarts.cbegin() - 1;
    // Before today (the day turned while the screen stayed) or past the last day:
    // its own day, read the long way.
    const QDate day = block >= 0 && block < kUpcomingFeedDays ? today.addDays(block) : task.dueDate->toLocalTime().date();
    // Recorded before the overdue check, so a task shown as overdue still has its day here. Tasks
    // without a due date get neither a day nor a row.
    m_feed.taskDays.insert(task.id, day);
    if (m_feed.shownOverdue.contains(task.id))
        return;
    if (block >= kUpcomingFeedDays)
        m_later.push_back(index);
    else
        m_byDay[size_t(std::max<qsizetype>(0, block))].push_back(index);
}

void UpcomingFeedBuilder::layOut()
{
    UpcomingFeedPlaces& places = m_feed.places;
    const QDate& today = places.today;
    const auto& heldSubtasks = std::as_const(m_subtasksByDay);
    // Keeps pointers into the map's lists, so the map must not change afterwards; reading it as
    // const avoids a detach.
    for (auto it = heldSubtasks.lowerBound(today); it != heldSubtasks.cend() && today.daysTo(it.key()) < kUpcomingFeedDays; ++it)
        m_subtasks[size_t(today.daysTo(it.key()))] = &it.value();

    int row = 0;
    if (!m_overdue.isEmpty()) {
        places.overdueRow = row;
        row += 1 + int(m_overdueCollapsed ? 0 : m_overdue.size());
    }
    places.dayRows.reserve(kUpcomingFeedDays);
    for (int offset = 0; offset < kUpcomingFeedDays; ++offset) {
        places.dayRows << row;
        const QList<CheckItemWithTask>* subtasks = m_subtasks[size_t(offset)];
        // Header, tasks, subtasks and add row, in the order rowAt() expects. With two expanded
        // overdue tasks today starts at row 3; three tasks, one subtask and an add row make 6
        // rows, so tomorrow starts at 9.
        row += 1 + int(m_byDay[size_t(offset)].size()) + int(subtasks ? subtasks->size() : 0) + (m_withAddRows ? 1 : 0);
    }
    if (!m_later.empty()) {
        places.laterRow = row;
        row += 1 + int(m_later.size());
    }
    places.endRow = row;
}

int UpcomingFeedBuilder::rowsThrough(const QDate& lastDay) const
{
    const UpcomingFeedPlaces& places = m_feed.places;
    const qint64 offset = places.today.daysTo(lastDay);
    if (offset < 0)
        return places.dayRows.first();
    if (offset + 1 < kUpcomingFeedDays)
        return places.dayRows.at(int(offset + 1));
    // Every day's block is whole; the tasks after them ("Позже") may not be.
    return places.laterRow >= 0 ? places.laterRow : places.endRow;
}

// Before placing is done rowCount() is 0, so this returns nothing and atEnd() is already true:
// check isPlaced() first.
QList<TaskListRow> UpcomingFeedBuilder::next(int count)
{
    const int end = std::min(rowCount(), m_made + count);
    QList<TaskListRow> rows;
    rows.reserve(end - m_made);
    for (; m_made < end; ++m_made)
        rows.emplaceBack(rowAt(m_made));
    return rows;
}

TaskListRow UpcomingFeedBuilder::rowAt(int row) const
{
    const UpcomingFeedPlaces& places = m_feed.places;
    if (row == places.endRow)
        return TaskListRow::spacer(24, QStringLiteral("feed-end"));
    if (row == places.overdueRow) {
        TaskListRow header = TaskListRow::header(QStringLiteral("Просрочено"), std::nullopt, QStringLiteral("overdue"));
        header.editHeading().actions = {QStringLiteral("Перенести")};
        header.editHeading().expanded = !m_overdueCollapsed;
        return header;
    }
    // Holds only for an expanded overdue block, whose tasks start one row below its header.
    if (row < places.dayRows.first())
        return m_context.rowFor(m_overdue.at(row - places.overdueRow - 1));
    if (row == places.laterRow)
        return upcomingLaterHeader(int(m_later.size()));
    if (places.laterRow >= 0 && row > places.laterRow)
        return m_context.rowFor(m_upcoming.at(m_later[size_t(row - places.laterRow - 1)]));
    const auto after = std::upper_bound(places.dayRows.cbegin(), places.dayRows.cend(), row);
    const int offset = int(after - places.dayRows.cbegin()) - 1;
    const QDate day = places.today.addDays(offset);
    int inBlock = row - places.dayRows.at(offset);
    if (inBlock == 0)
        return TaskListRow::dayHeader(day);
    const std::vector<qsizetype>& tasks = m_byDay[size_t(offset)];
    // Strips the header, then the tasks. With today at row 3, three tasks and one subtask, row 7
    // goes from 4 to 3 to 0, the first subtask; row 8 ends at 1 and is the add row.
    if (--inBlock < int(tasks.size()))
        return m_context.rowFor(m_upcoming.at(tasks[size_t(inBlock)]));
    inBlock -= int(tasks.size());
    const QList<CheckItemWithTask>* subtasks = m_subtasks[size_t(offset)];
    if (subtasks && inBlock < subtasks->size())
        return TaskListRow::forSubtask(subtasks->at(inBlock));
    return TaskListRow::addTask(day, QStringLiteral("day"));
}

} // namespace korvane
