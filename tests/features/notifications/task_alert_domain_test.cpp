/*
 * Checks three parts of task alerts: the numeric id made from a task and a kind, the plan of
 * moments at which each kind fires, and the sentence shown for it. The tests feed fixed 2026 times
 * through on() and compare with literal results, so none of them reads the current time. The plan
 * and its expected values both follow the order of kReminderKinds.
 */
#include "features/notifications/domain/compose_alert_body.h"
#include "features/notifications/domain/task_alert_id.h"
#include "features/notifications/domain/task_alert_plan.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QSet>

namespace korvane {
namespace {

// Leaving out the hour gives midnight, which the tables below use for a date without a time of
// day.
QDateTime on(int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

TEST(TaskAlertIdTest, IsFnv1aOverTheUtf16UnitsMaskedTo31Bits)
{
    // The literal ids catch a change in hashing that the range and uniqueness checks below would
    // let through.
    EXPECT_EQ(taskAlertId(QStringLiteral("task-1"), ReminderKind::Due), 904722510);
    EXPECT_EQ(taskAlertId(QStringLiteral("задача"), ReminderKind::Reminder), 203920459);
    QSet<int> ids;
    for (const ReminderKind kind : kReminderKinds) {
        const int id = taskAlertId(QStringLiteral("9f1c2d3e-0000-4000-8000-000000000001"), kind);
        EXPECT_GE(id, 0);
        ids.insert(id);
    }
    // A set drops duplicates, so four entries mean that one task gets a different id for each
    // kind.
    EXPECT_EQ(ids.size(), 4);
}

TEST(PlanTaskAlertsTest, GivesEveryKindInOrder)
{
    using std::chrono::minutes;
    struct Case
    {
        const char* name;
        std::optional<QDateTime> deadline;
        std::optional<minutes> lead;
        std::optional<QDateTime> due;
        std::optional<QDateTime> reminder;
        // Slots are reminder, deadline, deadline minus lead, due; an empty one means that kind
        // does not fire. With a deadline of 21 January 18:00 and a lead of 1440 minutes, the third
        // slot is 20 January 18:00. A lead without a deadline gives nothing.
        std::optional<QDateTime> expected[4];
    };
    const Case cases[] = {
        {"nothing", {}, minutes(60), {}, {}, {{}, {}, {}, {}}},
        {"untimed due", {}, {}, on(1, 20), {}, {{}, {}, {}, {}}},
        {"timed due", {}, {}, on(1, 20, 9, 30), {}, {{}, {}, {}, on(1, 20, 9, 30)}},
        {"deadline with a day's lead", on(1, 21, 18), minutes(1440), {}, on(1, 21, 8),
         {on(1, 21, 8), on(1, 21, 18), on(1, 20, 18), {}}},
        {"deadline without lead", on(1, 21, 18), {}, {}, {}, {{}, on(1, 21, 18), {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TaskAlertPlan plan = planTaskAlerts(c.deadline, c.lead, c.due, c.reminder);
        // Must stop the test on failure, because a longer plan would index past the four expected
        // values.
        ASSERT_EQ(plan.size(), 4u);
        int index = 0;
        for (const auto& [kind, when] : plan) {
            EXPECT_EQ(kind, kReminderKinds[index]);
            EXPECT_EQ(when, c.expected[index]);
            ++index;
        }
    }
}

TEST(ComposeAlertBodyTest, NamesTheDayInCalendarDays)
{
    const QDate today(2026, 3, 29); // the spring clock change in the test zone
    struct Case
    {
        ReminderKind kind;
        std::optional<QDateTime> deadline;
        std::optional<QDateTime> due;
        // Empty means there is no text to show: the date this kind speaks of is missing, or it is
        // a due date at midnight. A deadline at midnight still gets a text, only without the time.
        // When both dates are set, a reminder names the deadline.
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {ReminderKind::Reminder, on(3, 30, 0, 30), on(3, 29, 10), QStringLiteral("Дедлайн завтра в 00:30")},
        {ReminderKind::Reminder, {}, on(3, 29, 10), QStringLiteral("Срок сегодня в 10:00")},
        {ReminderKind::Reminder, {}, on(3, 29), std::nullopt},
        {ReminderKind::Deadline, on(3, 28, 23, 30), {}, QStringLiteral("Дедлайн вчера в 23:30")},
        {ReminderKind::Deadline, on(4, 5), {}, QStringLiteral("Дедлайн 5 апр.")},
        {ReminderKind::DeadlineLead, on(3, 31, 9), {}, QStringLiteral("Скоро дедлайн - 31 мар. в 09:00")},
        {ReminderKind::Due, {}, on(3, 30, 23, 59), QStringLiteral("Запланировано на завтра в 23:59")},
        {ReminderKind::Due, {}, on(3, 30), std::nullopt},
        {ReminderKind::Deadline, {}, on(3, 30, 9), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(reminderKindName(c.kind).toStdString());
        EXPECT_EQ(composeAlertBody(c.kind, c.deadline, c.due, today), c.expected);
    }
}

} // namespace
} // namespace korvane
