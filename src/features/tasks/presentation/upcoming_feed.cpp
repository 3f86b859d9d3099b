#include "features/tasks/presentation/upcoming_feed.h"

#include <algorithm>
#include <vector>

namespace korvane {

QDate UpcomingFeedPlaces::dayOfRow(int row) const
{
    if (dayRows.isEmpty() || row < dayRows.first() || row >= endOfBlock(kUpcomingFeedDays - 1))
        return {};
    const auto after = std::upper_bound(dayRows.cbegin(), dayRows.cend(), row);
    return today.addDays(after - dayRows.cbegin() - 1);
}

int UpcomingFeedPlaces::blockOfDay(const QDate& day) const
{
    const qint64 offset = std::max<qint64>(0, today.daysTo(day));
    return int(std::min<qint64>(offset, kUpcomingFeedDays));
}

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

UpcomingFeed upcomingFeed(const QList<TaskEntry>& overdue, const QList<TaskEntry>& upcoming,
                          const QMap<QDate, QList<CheckItemWithTask>>& subtasksByDay, const QDate& today,
                          bool overdueCollapsed, bool withAddRows, const TaskRowContext& context)
{
    UpcomingFeed feed;
    feed.places.today = today;
    feed.taskDays.reserve(upcoming.size());
    // One pass sorts the tasks into their day (an offset from today) without copying
    // them; the rows are then made once each, straight into a list of the right size.
    std::vector<std::vector<qsizetype>> byDay(kUpcomingFeedDays);
    std::vector<qsizetype> later;
    feed.shownOverdue = overdueCollapsed ? QSet<QString>() : overdueDueFromToday(overdue, today);
    for (qsizetype i = 0; i < upcoming.size(); ++i) {
        const TaskEntry& task = upcoming.at(i);
        if (!task.dueDate)
            continue;
        const QDate day = task.dueDate->toLocalTime().date();
        feed.taskDays.insert(task.id, day);
        if (feed.shownOverdue.contains(task.id))
            continue;
        const int block = feed.places.blockOfDay(day);
        if (block >= kUpcomingFeedDays)
            later.push_back(i);
        else
            byDay[size_t(block)].push_back(i);
    }
    qsizetype subtaskCount = 0;
    for (auto it = subtasksByDay.lowerBound(today); it != subtasksByDay.cend() && today.daysTo(it.key()) < kUpcomingFeedDays; ++it)
        subtaskCount += it.value().size();

    const qsizetype shownOverdue = overdue.isEmpty() ? 0 : 1 + (overdueCollapsed ? 0 : overdue.size());
    const qsizetype total = shownOverdue + kUpcomingFeedDays * (withAddRows ? 2 : 1) + upcoming.size() + subtaskCount + 2;
    feed.rows.reserve(total);
    feed.places.dayRows.reserve(kUpcomingFeedDays);
    if (!overdue.isEmpty()) {
        feed.places.overdueRow = 0;
        TaskListRow header = TaskListRow::header(QStringLiteral("Просрочено"), std::nullopt, QStringLiteral("overdue"));
        header.headerActions = {QStringLiteral("Перенести")};
        header.expanded = !overdueCollapsed;
        feed.rows.emplaceBack(std::move(header));
        if (!overdueCollapsed) {
            for (const TaskEntry& task : overdue)
                feed.rows.emplaceBack(context.rowFor(task));
        }
    }
    const QString addKey = QStringLiteral("day");
    for (int offset = 0; offset < kUpcomingFeedDays; ++offset) {
        const QDate day = today.addDays(offset);
        feed.places.dayRows << int(feed.rows.size());
        feed.rows.emplaceBack(TaskListRow::dayHeader(day));
        for (const qsizetype task : byDay[size_t(offset)])
            feed.rows.emplaceBack(context.rowFor(upcoming.at(task)));
        const auto subtasks = subtasksByDay.constFind(day);
        if (subtasks != subtasksByDay.cend()) {
            for (const CheckItemWithTask& subtask : *subtasks)
                feed.rows.emplaceBack(TaskListRow::forSubtask(subtask));
        }
        if (withAddRows)
            feed.rows.emplaceBack(TaskListRow::addTask(day, addKey));
    }
    if (!later.empty()) {
        feed.places.laterRow = int(feed.rows.size());
        feed.rows.emplaceBack(upcomingLaterHeader(int(later.size())));
        for (const qsizetype task : later)
            feed.rows.emplaceBack(context.rowFor(upcoming.at(task)));
    }
    feed.places.endRow = int(feed.rows.size());
    feed.rows.emplaceBack(TaskListRow::spacer(24, QStringLiteral("feed-end")));
    return feed;
}

} // namespace korvane
