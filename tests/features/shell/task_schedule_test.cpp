// What the root state keeps of a task's reminder times: a change to any of them, or to
// the assignee, or a time moved from one field to another, is a different schedule;
// the same fields are the same one; and whether it may still alert follows its latest
// time's day.
#include "features/shell/application/task_schedule_signature.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvane::test {
namespace {

const QDateTime kNine(QDate(2026, 3, 10), QTime(9, 0));

struct Fields
{
    const char* name;
    std::optional<QDateTime> reminderAt;
    std::optional<QDateTime> dueDate;
    std::optional<QDateTime> deadline;
    std::optional<QString> assignee;

    TaskSchedule schedule() const { return TaskSchedule(reminderAt, dueDate, deadline, assignee); }
};

TEST(TaskScheduleTest, EveryFieldTellsSchedulesApart)
{
    const std::vector<Fields> cases = {
        {"no time", {}, {}, {}, {}},
        {"reminder", kNine, {}, {}, {}},
        {"due", {}, kNine, {}, {}},
        {"deadline", {}, {}, kNine, {}},
        {"reminder a millisecond later", kNine.addMSecs(1), {}, {}, {}},
        {"reminder and due", kNine, kNine, {}, {}},
        {"due and deadline", {}, kNine, kNine, {}},
        {"at the epoch", QDateTime::fromMSecsSinceEpoch(0), {}, {}, {}},
        {"due, assigned", {}, kNine, {}, QStringLiteral("u1")},
        {"due, assigned to another", {}, kNine, {}, QStringLiteral("u2")},
        {"due, an empty assignee", {}, kNine, {}, QString()},
    };
    for (size_t a = 0; a < cases.size(); ++a) {
        EXPECT_EQ(cases[a].schedule(), cases[a].schedule()) << cases[a].name;
        for (size_t b = a + 1; b < cases.size(); ++b)
            EXPECT_NE(cases[a].schedule(), cases[b].schedule()) << cases[a].name << " / " << cases[b].name;
    }
}

TEST(TaskScheduleTest, ItMayStillAlertWhileItsLatestTimeIsOnTheDayOrLater)
{
    const QDate day = kNine.date();
    const struct
    {
        const char* name;
        Fields fields;
        bool fromDay;
    } cases[] = {
        {"no time", {"", {}, {}, {}, {}}, false},
        {"a reminder the day before", {"", kNine.addDays(-1), {}, {}, {}}, false},
        {"a reminder that day", {"", kNine, {}, {}, {}}, true},
        {"a past reminder, a deadline later", {"", kNine.addDays(-3), {}, kNine.addDays(30), {}}, true},
        {"a due date at midnight that day", {"", {}, QDateTime(day, QTime(0, 0)), {}, {}}, true},
        {"every time past", {"", kNine.addDays(-1), kNine.addDays(-2), kNine.addDays(-3), {}}, false},
    };
    for (const auto& [name, fields, fromDay] : cases)
        EXPECT_EQ(fields.schedule().hasTimeFrom(day), fromDay) << name;
}

} // namespace
} // namespace korvane::test
