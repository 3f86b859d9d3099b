/*
 * Pins down how tasks are ordered when those due at a clock time come before the rest. The first
 * test covers the helpers that read a QDateTime as timed or date-only; the others feed task lists
 * to sortTimedFirst and check neighbours with compareTimedFirst. Dates are fixed, so no result
 * depends on the day of the run.
 */
#include "features/tasks/domain/timed_first_order.h"

#include "shared/util/due_time.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace korvane {
namespace {

QDateTime today(int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 5, 6), QTime(hour, minute));
}

TaskEntry task(const char* id, std::optional<QDateTime> due, qint64 priority, qint64 sortOrder = 0,
               QDateTime createdAt = today(0))
{
    TaskEntry entry;
    entry.id = QString::fromUtf8(id);
    entry.title = entry.id;
    entry.dueDate = due;
    entry.priority = priority;
    entry.sortOrder = sortOrder;
    entry.createdAt = createdAt;
    entry.updatedAt = createdAt;
    return entry;
}

QStringList idsOf(const QList<TaskEntry>& tasks)
{
    QStringList ids;
    for (const TaskEntry& entry : tasks)
        ids.append(entry.id);
    return ids;
}

TEST(DueTimeTest, TellsTimedFromDateOnlyValuesInLocalTime)
{
    const QDateTime midnight = today(0);
    EXPECT_FALSE(hasDueTime(midnight));
    EXPECT_FALSE(hasDueTime(midnight.toUTC())); // stored UTC, read locally
    // Half a second past midnight is still date-only for hasDueTime, which needs a whole second,
    // while hasMeaningfulTime already counts the milliseconds.
    EXPECT_FALSE(hasDueTime(midnight.addMSecs(500)));
    EXPECT_TRUE(hasMeaningfulTime(midnight.addMSecs(500)));
    EXPECT_FALSE(hasMeaningfulTime(midnight));
    EXPECT_TRUE(hasDueTime(midnight.addSecs(1)));
    EXPECT_TRUE(hasDueTime(today(12)));

    // A date-only value sorts after 23:00 rather than as 00:00.
    EXPECT_LT(compareDueTimeOfDay(today(23), midnight), 0);
    EXPECT_GT(compareDueTimeOfDay(midnight, today(8)), 0);
    EXPECT_LT(compareDueTimeOfDay(today(8), today(9)), 0);
    // Five days apart yet equal: the date takes no part in this comparison.
    EXPECT_EQ(compareDueTimeOfDay(midnight, QDateTime(QDate(2024, 5, 1), QTime(0, 0))), 0);
}

TEST(TimedFirstOrderTest, PutsTimedTasksFirstThenPriorityOrderAndNewest)
{
    // Each key is tried against the next one. Both P4 tasks with a time beat the untimed P1; among
    // the P2 tasks sort order 0 beats 1 even though order1 was created last, and only then does
    // the newer creation date win.
    const QList<TaskEntry> tasks {
        task("untimed-p1", today(0), 1),
        task("timed-0800-p4", today(8), 4),
        task("untimed-p2-order1", today(0), 2, 1),
        task("timed-0730-p4", today(7, 30), 4),
        task("untimed-p2-order0-old", today(0), 2, 0, today(0).addDays(-2)),
        task("untimed-p2-order0-new", today(0), 2, 0, today(0).addDays(-1)),
        task("dateless-p3", std::nullopt, 3),
    };
    const QList<TaskEntry> sorted = sortTimedFirst(tasks);
    EXPECT_EQ(idsOf(sorted), QStringList({
        QStringLiteral("timed-0730-p4"),
        QStringLiteral("timed-0800-p4"),
        QStringLiteral("untimed-p1"),
        QStringLiteral("untimed-p2-order0-new"),
        QStringLiteral("untimed-p2-order0-old"),
        QStringLiteral("untimed-p2-order1"),
        QStringLiteral("dateless-p3"),
    }));
    EXPECT_EQ(idsOf(tasks).first(), QStringLiteral("untimed-p1")); // the input is untouched
    EXPECT_LT(compareTimedFirst(task("a", today(8), 4), task("b", today(0), 1)), 0);
}

// A timed P4, an untimed P1 and a dateless P2 must not form a cycle: with one,
// sorting is undefined behaviour and the result depends on the input order.
TEST(TimedFirstOrderTest, IsAConsistentOrderWhateverTheInputOrder)
{
    const TaskEntry timedP4 = task("timed", today(8), 4);
    const TaskEntry untimedP1 = task("untimed", today(0), 1);
    const TaskEntry datelessP2 = task("dateless", std::nullopt, 2);
    ASSERT_LT(compareTimedFirst(timedP4, untimedP1), 0);
    ASSERT_LT(compareTimedFirst(untimedP1, datelessP2), 0);
    // Follows from the two lines above by transitivity. Going by priority alone would put the P2
    // before the P4.
    EXPECT_LT(compareTimedFirst(timedP4, datelessP2), 0);


    QList<TaskEntry> tasks;
    for (int i = 0; i < 60; ++i) {
        // Cycles through no date, midnight and an hour from 7 to 11. With priority and sort order
        // cycling too, tasks 0 and 12 get identical keys, which gives the ties handled below.
        const std::optional<QDateTime> due = i % 3 == 0 ? std::optional<QDateTime>()
                                           : i % 3 == 1 ? today(0)
                                                        : today(7 + i % 5);
        // The temporary QByteArray lives until the end of this statement, long enough for task()
        // to copy the text.
        tasks.append(task(QByteArray::number(i).constData(), due, 1 + i % 4, i % 2));
    }
    const QStringList expected = idsOf(sortTimedFirst(tasks));
    // A fixed seed repeats the same shuffles, so a failing round can be reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(tasks.begin(), tasks.end(), random);
        const QList<TaskEntry> sorted = sortTimedFirst(tasks);
        for (qsizetype i = 1; i < sorted.size(); ++i)
            ASSERT_LE(compareTimedFirst(sorted[i - 1], sorted[i]), 0) << "at " << i;
        // Ties (same keys) may swap, so compare the keys' order through the comparator only.
        for (qsizetype i = 0; i < sorted.size(); ++i) {
            // Shuffling keeps the ids, and they are unique, so the search finds its task.
            const auto original = std::find_if(tasks.begin(), tasks.end(), [&](const TaskEntry& t) {
                return t.id == expected[i];
            });
            ASSERT_EQ(compareTimedFirst(sorted[i], *original), 0) << "at " << i;
        }
    }
}

} // namespace
} // namespace korvane
