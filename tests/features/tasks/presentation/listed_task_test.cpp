/*
 * Checks that a ListedTask keeps everything its TaskEntry holds, by converting back, comparing,
 * sharing texts and building the sort key. One full task serves as the base, and a table of
 * one-field changes drives three of the four tests. Each loop applies a single row to its own
 * copy, so a failure names the field that was lost. A field new to TaskEntry needs a value in the
 * base and a row in the table, or these loops never vary it.
 */
#include "features/tasks/presentation/listed_task.h"


#include <gtest/gtest.h>

#include <functional>

namespace korvane {
namespace {

// UTC keeps the values independent of the machine's time zone: decemberAt(3, 9) is 3 December
// 2026, 09:00 UTC. A day outside 1 to 31 gives an invalid date.
QDateTime decemberAt(int day, int hour)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, 0), Qt::UTC);
}

// A task with every field set, each to a value no other field has.
TaskEntry taskWithEveryField()
{
    TaskEntry task;
    task.id = QStringLiteral("t-1");
    task.title = QStringLiteral("Позвонить");
    task.note = QStringLiteral("про счёт");
    task.dueDate = decemberAt(3, 9);
    task.deadline = decemberAt(4, 10);
    task.reminderAt = decemberAt(2, 11);
    task.recurrenceRule = QStringLiteral("FREQ=WEEKLY");
    task.projectId = QStringLiteral("p-1");
    task.sectionId = QStringLiteral("s-1");
    task.priority = 2;
    // Both flags are true here, so a mix-up of the two shows only in the "open" and "not archived"
    // rows, where they differ.
    task.isCompleted = true;
    task.isArchived = true;
    task.sortOrder = 7;
    task.createdAt = decemberAt(1, 12);
    task.updatedAt = decemberAt(1, 13);
    task.completedAt = decemberAt(1, 14);
    task.deletedAt = decemberAt(1, 15);
    task.userId = QStringLiteral("u-1");
    task.assigneeUserId = QStringLiteral("u-2");
    task.location = QStringLiteral("офис");
    // Shares the hour with the deadline and the day with the due date, so it matches neither as a
    // whole and a swap of times is noticed.
    task.endsAt = decemberAt(3, 10);
    task.feeAmount = 500;
    task.feeCurrency = QStringLiteral("RUB");
    task.revision = 9;
    task.updatedByUserId = QStringLiteral("u-3");
    return task;
}

struct OneFieldChange
{
    // Used only as the label in failure messages.
    const char* field;
    // Edits the task in place, so callers pass a copy of the base.
    std::function<void(TaskEntry&)> change;
};

// One change per field, and for the optional ones the change to none.
const OneFieldChange kOneFieldChanges[] = {
    {"id", [](TaskEntry& t) { t.id = QStringLiteral("t-2"); }},
    {"title", [](TaskEntry& t) { t.title = QStringLiteral("Написать"); }},
    {"note", [](TaskEntry& t) { t.note = QStringLiteral("другое"); }},
    {"no note", [](TaskEntry& t) { t.note.reset(); }},
    {"due date", [](TaskEntry& t) { t.dueDate = decemberAt(5, 9); }},
    {"no due date", [](TaskEntry& t) { t.dueDate.reset(); }},
    {"deadline", [](TaskEntry& t) { t.deadline = decemberAt(5, 10); }},
    {"no deadline", [](TaskEntry& t) { t.deadline.reset(); }},
    {"reminder", [](TaskEntry& t) { t.reminderAt = decemberAt(5, 11); }},
    {"no reminder", [](TaskEntry& t) { t.reminderAt.reset(); }},
    {"rule", [](TaskEntry& t) { t.recurrenceRule = QStringLiteral("FREQ=DAILY"); }},
    {"no rule", [](TaskEntry& t) { t.recurrenceRule.reset(); }},
    {"project", [](TaskEntry& t) { t.projectId = QStringLiteral("p-2"); }},
    {"inbox", [](TaskEntry& t) { t.projectId.reset(); }},
    {"section", [](TaskEntry& t) { t.sectionId = QStringLiteral("s-2"); }},
    {"no section", [](TaskEntry& t) { t.sectionId.reset(); }},
    {"priority", [](TaskEntry& t) { t.priority = 4; }},
    {"open", [](TaskEntry& t) { t.isCompleted = false; }},
    {"not archived", [](TaskEntry& t) { t.isArchived = false; }},
    {"sort order", [](TaskEntry& t) { t.sortOrder = 8; }},
    {"created", [](TaskEntry& t) { t.createdAt = decemberAt(6, 12); }},
    {"updated", [](TaskEntry& t) { t.updatedAt = decemberAt(6, 13); }},
    {"completed at", [](TaskEntry& t) { t.completedAt = decemberAt(6, 14); }},
    {"not completed at", [](TaskEntry& t) { t.completedAt.reset(); }},
    {"deleted at", [](TaskEntry& t) { t.deletedAt = decemberAt(6, 15); }},
    {"not deleted", [](TaskEntry& t) { t.deletedAt.reset(); }},
    {"author", [](TaskEntry& t) { t.userId = QStringLiteral("u-9"); }},
    {"no author", [](TaskEntry& t) { t.userId.reset(); }},
    {"assignee", [](TaskEntry& t) { t.assigneeUserId = QStringLiteral("u-9"); }},
    {"unassigned", [](TaskEntry& t) { t.assigneeUserId.reset(); }},
    {"location", [](TaskEntry& t) { t.location = QStringLiteral("дом"); }},
    {"no location", [](TaskEntry& t) { t.location.reset(); }},
    {"end", [](TaskEntry& t) { t.endsAt = decemberAt(3, 11); }},
    {"no end", [](TaskEntry& t) { t.endsAt.reset(); }},
    {"fee", [](TaskEntry& t) { t.feeAmount = 600; }},
    {"no fee", [](TaskEntry& t) { t.feeAmount.reset(); }},
    {"currency", [](TaskEntry& t) { t.feeCurrency = QStringLiteral("EUR"); }},
    {"no currency", [](TaskEntry& t) { t.feeCurrency.reset(); }},
    {"revision", [](TaskEntry& t) { t.revision = 10; }},
    {"updated by", [](TaskEntry& t) { t.updatedByUserId = QStringLiteral("u-9"); }},
    {"not updated by anyone", [](TaskEntry& t) { t.updatedByUserId.reset(); }},
};

TEST(ListedTaskTest, GivesBackTheWholeTaskItWasMadeFrom)
{
    const TaskEntry full = taskWithEveryField();
    EXPECT_EQ(ListedTask(full).entry(), full);
    EXPECT_EQ(ListedTask(TaskEntry{}).entry(), TaskEntry{});
    EXPECT_EQ(ListedTask().entry(), TaskEntry{}) << "an empty row is an empty task";
    // A stored time that is there but not valid stays there.
    TaskEntry invalidDue;
    // The optional holds a value although the QDateTime in it is invalid, so "invalid" can't
    // double as the mark for "no due date".
    invalidDue.dueDate = QDateTime();
    EXPECT_TRUE(ListedTask(invalidDue).entry().dueDate.has_value());
    for (const OneFieldChange& each : kOneFieldChanges) {
        // A fresh copy each round keeps changes from piling up; the "no note" row must still have
        // the id "t-1".
        TaskEntry changed = full;
        each.change(changed);
        // Related fields must survive separately: "no fee" clears the amount but leaves the
        // currency "RUB".
        EXPECT_EQ(ListedTask(changed).entry(), changed) << each.field;
    }
}

TEST(ListedTaskTest, IsEqualExactlyWhenTheWholeTasksAre)
{
    const ListedTask full(taskWithEveryField());
    EXPECT_EQ(ListedTask(taskWithEveryField()), full) << "the same task made twice";
    EXPECT_EQ(ListedTask(), ListedTask(TaskEntry{}));
    for (const OneFieldChange& each : kOneFieldChanges) {
        TaskEntry changed = taskWithEveryField();
        each.change(changed);
        // Holds only if a row really differs from the base, as priority 2 to 4 does; a row
        // repeating the base value fails here.
        EXPECT_NE(ListedTask(changed), full) << each.field;
        // Shows that the inequality above comes from the change, since two conversions of the same
        // changed task still match.
        EXPECT_EQ(ListedTask(changed), ListedTask(changed)) << each.field;
    }
}

TEST(ListedTaskTest, TasksWithTheSameTextsShareThemAndKeepTheirOwnFields)
{
    TaskEntry first = taskWithEveryField();
    TaskEntry second = taskWithEveryField();
    second.id = QStringLiteral("t-2");
    second.isCompleted = false;
    // The note is present in one task and absent in the other, so sharing texts must not carry it
    // across.
    second.note.reset();
    const ListedTask a(first);
    const ListedTask b(second);
    // Compares addresses, not characters: two equal "p-1" strings stored apart would fail.
    EXPECT_EQ(&a.projectId(), &b.projectId()) << "one copy of the project id";
    EXPECT_EQ(a.entry(), first);
    EXPECT_EQ(b.entry(), second);
}

TEST(ListedTaskTest, OrdersAsTheStoredTask)
{
    for (const OneFieldChange& each : kOneFieldChanges) {
        TaskEntry changed = taskWithEveryField();
        each.change(changed);
        const TaskOrderKey key = ListedTask(changed).orderKey();
        const TaskOrderKey stored = TaskOrderKey::of(changed);
        // Neither key sorting before the other means they take the same place in the order.
        EXPECT_FALSE(key < stored || stored < key) << each.field;
        // The id is compared directly too, as an equal place in the order doesn't by itself prove
        // equal ids.
        EXPECT_EQ(key.id, stored.id) << each.field;
    }
}

} // namespace
} // namespace korvane
