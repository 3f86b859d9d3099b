/*
 * Checks small value types of the task domain: priorities, modification field keys, list queries
 * and comment authors. Much of it concerns conversions that must survive a round trip, because the
 * values are stored as numbers or text and read back later. List queries are tested as hash keys,
 * where equality and hash have to agree.
 */
#include "features/tasks/domain/task_comment.h"
#include "features/tasks/domain/task_list_query.h"
#include "features/activity/domain/task_modification_field.h"
#include "features/tasks/domain/task_priority.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace korvane {
namespace {

TEST(TaskPriorityTest, ReadsAnyStoredValueOutsideOneToFourAsP4)
{
    struct Case
    {
        qint64 stored;
        TaskPriority expected;
    };
    // 4294967297 is 2^32 + 1. Cut to 32 bits before the range check it would become 1 and read as
    // P1, so the check must be made on the full 64-bit value.
    for (const Case& c : std::vector<Case> { { 1, TaskPriority::P1 }, { 2, TaskPriority::P2 }, { 3, TaskPriority::P3 },
                                             { 4, TaskPriority::P4 }, { 0, TaskPriority::P4 }, { 9, TaskPriority::P4 },
                                             { -1, TaskPriority::P4 }, { 4294967297LL, TaskPriority::P4 } }) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(taskPriorityFromValue(c.stored), c.expected);
    }
    for (const TaskPriority priority : { TaskPriority::P1, TaskPriority::P2, TaskPriority::P3, TaskPriority::P4 })
        EXPECT_EQ(taskPriorityFromValue(taskPriorityValue(priority)), priority);
    EXPECT_EQ(taskPriorityValue(TaskPriority::P1), 1);
    EXPECT_EQ(taskPriorityLabel(TaskPriority::P3), QStringLiteral("P3"));
}

TEST(TaskPriorityTest, PrintsTypeAndConstantForDiagnostics)
{
    QString text;
    // QDebug puts a space after each streamed item, which explains the trailing space in the
    // expected text. The temporary ends with this statement, so its output is in the string before
    // the comparison.
    QDebug(&text) << TaskPriority::P1 << TaskListScope::Upcoming << TaskModificationField::EndsAt;
    EXPECT_EQ(text, QStringLiteral("TaskPriority.p1 TaskListScope.upcoming TaskModificationField.endsAt "));
}

TEST(TaskModificationFieldTest, StoresSnakeCaseKeysAndReadsThemBack)
{
    EXPECT_EQ(taskModificationFieldKey(TaskModificationField::DueDate), QStringLiteral("due_date"));
    EXPECT_EQ(taskModificationFieldKey(TaskModificationField::EndsAt), QStringLiteral("ends_at"));
    EXPECT_EQ(taskModificationFieldKey(TaskModificationField::Fee), QStringLiteral("fee"));
    // The loop relies on the enum values being contiguous from 0 with Fee last. A constant added
    // after Fee is not covered until this bound is moved.
    for (int i = 0; i <= static_cast<int>(TaskModificationField::Fee); ++i) {
        const auto field = static_cast<TaskModificationField>(i);
        EXPECT_EQ(taskModificationFieldFromKey(taskModificationFieldKey(field)), field);
    }
    // Keys must match the stored snake_case spelling; the camelCase form gives no field.
    EXPECT_EQ(taskModificationFieldFromKey(QStringLiteral("dueDate")), std::nullopt);
}

TEST(TaskListQueryTest, IsAKeyByScopeAndProject)
{
    // Two separately built but equal queries, so that equality is shown to rest on content.
    const TaskListQuery todayA { TaskListScope::Today, std::nullopt };
    const TaskListQuery todayB { TaskListScope::Today, std::nullopt };
    const TaskListQuery projectA { TaskListScope::Project, QStringLiteral("a") };
    const TaskListQuery projectB { TaskListScope::Project, QStringLiteral("b") };
    EXPECT_EQ(todayA, todayB);
    EXPECT_EQ(qHash(todayA), qHash(todayB));
    EXPECT_NE(projectA, projectB);
    EXPECT_NE(todayA, (TaskListQuery { TaskListScope::Upcoming, std::nullopt }));

    QHash<TaskListQuery, int> providers;
    providers.insert(todayA, 1);
    // Equal to todayA, so this insert replaces the value 1 with 2 instead of adding an entry.
    providers.insert(todayB, 2);
    providers.insert(projectA, 3);
    providers.insert(projectB, 4);
    providers.insert({ TaskListScope::Project, QString() }, 5);
    EXPECT_EQ(providers.size(), 4); // today once, two projects, the empty project id
    EXPECT_EQ(providers.value(todayA), 2);
    // The standard container hashes through std::hash, not directly through qHash, so this covers
    // a second hashing route that must also agree with equality.
    EXPECT_EQ(std::unordered_set<TaskListQuery>({ todayA, todayB, projectA }).size(), 2u);
}

TEST(TaskCommentTest, LabelsTheAuthorByNameOrByTheStartOfTheUserId)
{
    struct Case
    {
        const char* name;
        std::optional<QString> authorName;
        std::optional<QString> userId;
        QString expected;
    };
    // The name wins once trimmed, and a blank one counts as missing. Otherwise up to six
    // characters of the user id are used: 0123456789 becomes 012345, and abc stays whole. With an
    // empty or missing id the bare word remains, without a trailing space.
    const std::vector<Case> cases {
        { "name", QStringLiteral("  Анна  "), QStringLiteral("abcdef123"), QStringLiteral("Анна") },
        { "blank name, short id", QStringLiteral("   "), QStringLiteral("abc"), QStringLiteral("Участник abc") },
        { "no name, long id", std::nullopt, QStringLiteral("0123456789"), QStringLiteral("Участник 012345") },
        { "no name, empty id", std::nullopt, QString(), QStringLiteral("Участник") },
        { "nothing", std::nullopt, std::nullopt, QStringLiteral("Участник") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskComment comment;
        comment.authorName = c.authorName;
        comment.userId = c.userId;
        EXPECT_EQ(comment.authorLabel(), c.expected);
    }
}

} // namespace
} // namespace korvane
