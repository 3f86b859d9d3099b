/*
 * Pins the exact column values and JSON text that activity entries are stored with. The fixture
 * tests write through the logger, or for comments through the repository with a payload builder,
 * then read the row back from the same database. Payloads are compared as whole strings, so a
 * renamed key, another key order or an extra null breaks a case. The last two tests call the
 * preview and date functions directly and need no database.
 */
#include "features/activity/application/activity_log_repository.h"
#include "features/activity/application/task_activity_logger.h"
#include "features/activity/domain/activity_payloads.h"
#include "shared/backend/current_user.h"
#include "support/database_fixture.h"

#include <QDateTime>

#include <functional>

namespace korvane {
namespace {

using Field = TaskModificationField;

// Holds a repository on the fixture's database and a logger that writes through it, with a known
// current user for the length of each test.
class ActivityEntryPayloadsTest : public test::DatabaseFixture
{
protected:
    // Only the first case below names a user itself; the "me" expected in the others comes from
    // here.
    void SetUp() override { setCurrentUserId(QStringLiteral("me")); }
    // The current user is set through a free function, outside the fixture, so it is cleared here
    // rather than left for whatever test runs next.
    void TearDown() override { setCurrentUserId(std::nullopt); }

    // No time zone is given, so QDateTime takes these as local time, the form in which the payload
    // dates are expected.
    static QDateTime at(int day, int hour, int minute, int second = 0, int msec = 0)
    {
        return QDateTime(QDate(2024, 3, day), QTime(hour, minute, second, msec));
    }

    // Must stay above the logger, which takes its address: members are built in this order and
    // destroyed in reverse.
    ActivityLogRepository m_repository{db()};
    TaskActivityLogger m_logger{&m_repository};
};

// One call must give one row. The cases also fix how absent values are told apart: a missing title
// drops its key, an empty title is kept as "", and a missing assignee is written as null.
TEST_F(ActivityEntryPayloadsTest, EachEntryTypeWritesItsColumnsAndExactPayload)
{
    // Passed as the project, it means no project; passed as a title or an assignee, it means that
    // value is absent.
    const std::optional<QString> none;
    const QString t1 = QStringLiteral("t1");
    const QString p1 = QStringLiteral("p1");
    struct Case
    {
        const char* name;
        // The lambdas capture the locals above and the fixture by reference, so they can run only
        // inside this test body.
        std::function<void()> write;
        const char* type;
        std::optional<QString> taskId;
        std::optional<QString> projectId;
        std::optional<QString> userId;
        const char* payload;
    };
    // Dates keep their wall-clock time: the recurring case goes from 09:00 to 09:00 over the night
    // of the clock change, and its rule "  daily " is stored trimmed. A cleared due date appears
    // only in the field names, with no dueDate key.
    const QList<Case> cases{
        {"created, with the adding user",
         [&] { m_logger.taskCreated(p1, t1, QStringLiteral("Купить молоко"), QStringLiteral("adder")); },
         "task_created", t1, p1, QStringLiteral("adder"), R"({"title":"Купить молоко"})"},
        {"created copy that could not be read, in the inbox", [&] { m_logger.taskCreated(none, t1, QString()); },
         "task_created", t1, none, QStringLiteral("me"), R"({"title":""})"},
        {"completed", [&] { m_logger.taskCompleted(p1, t1, QStringLiteral("Say \"hi\"\n\\now")); },
         "task_completed", t1, p1, QStringLiteral("me"), R"({"title":"Say \"hi\"\n\\now"})"},
        {"uncompleted", [&] { m_logger.taskUncompleted(p1, t1, QStringLiteral("A")); },
         "task_uncompleted", t1, p1, QStringLiteral("me"), R"({"title":"A"})"},
        {"recurring advanced across the clock change",
         [&] { m_logger.recurringTaskAdvanced(at(30, 9, 0), p1, QStringLiteral("  daily "), t1, QStringLiteral("Зарядка"), at(31, 9, 0)); },
         "recurring_task_advanced", t1, p1, QStringLiteral("me"),
         R"({"title":"Зарядка","fromDueDate":"2024-03-30T09:00:00.000","toDueDate":"2024-03-31T09:00:00.000","recurrenceRule":"daily"})"},
        {"modified title and priority",
         [&] { m_logger.taskModified({Field::Title, Field::Priority}, Field::Title, p1, t1, QStringLiteral("Beta"), {}, {}, {}, 1); },
         "task_modified", t1, p1, QStringLiteral("me"), R"({"title":"Beta","field":"title","fields":["title","priority"],"priority":1})"},
        {"due date cleared has no dueDate key",
         [&] { m_logger.taskModified({Field::DueDate}, Field::DueDate, none, t1, QStringLiteral("T")); },
         "task_modified", t1, none, QStringLiteral("me"), R"({"title":"T","field":"due_date","fields":["due_date"]})"},
        {"every dated field and the priority",
         [&] {
             // Midnight is still written in full as 00:00:00.000, and 18:30:15.250 keeps its
             // milliseconds. The names in "fields" follow the order passed in, and the reminder's
             // value goes under reminderAt although its field name is reminder.
             m_logger.taskModified({Field::DueDate, Field::Deadline, Field::Reminder, Field::Priority}, Field::DueDate, p1, t1,
                                   QStringLiteral("T"), at(5, 0, 0), at(6, 18, 30, 15, 250), at(5, 8, 45), 2);
         },
         "task_modified", t1, p1, QStringLiteral("me"),
         R"({"title":"T","field":"due_date","fields":["due_date","deadline","reminder","priority"],)"
         R"("dueDate":"2024-03-05T00:00:00.000","deadline":"2024-03-06T18:30:15.250","reminderAt":"2024-03-05T08:45:00.000","priority":2})"},
        {"end time and fee keys",
         [&] { m_logger.taskModified({Field::EndsAt, Field::Fee, Field::Labels}, Field::EndsAt, p1, t1, QStringLiteral("T")); },
         "task_modified", t1, p1, QStringLiteral("me"), R"({"title":"T","field":"ends_at","fields":["ends_at","fee","labels"]})"},
        {"deleted", [&] { m_logger.taskDeleted(p1, t1, QStringLiteral("Старое")); },
         "task_deleted", t1, p1, QStringLiteral("me"), R"({"title":"Старое"})"},
        {"deleted, title unknown", [&] { m_logger.taskDeleted(none, t1, none); },
         "task_deleted", t1, none, QStringLiteral("me"), R"({})"},
        {"bulk deleted keeps five titles and no ids",
         [&] {
             // Six titles go in and five are kept, while the count stays 7 because it comes from
             // the first argument and not from the list's length.
             m_logger.tasksBulkDeleted(7, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                                           QStringLiteral("e"), QStringLiteral("f")});
         },
         "tasks_bulk_deleted", none, none, QStringLiteral("me"), R"({"count":7,"titles":["a","b","c","d","e"]})"},
        {"assigned", [&] { m_logger.taskAssigned(QStringLiteral("u2"), p1, t1, QStringLiteral("T")); },
         "task_assigned", t1, p1, QStringLiteral("me"), R"({"title":"T","assigneeUserId":"u2"})"},
        {"unassigned, title unknown", [&] { m_logger.taskAssigned(none, none, t1, none); },
         "task_assigned", t1, none, QStringLiteral("me"), R"({"assigneeUserId":null})"},
        {"comment added with mentions",
         [&] {
             // The preview loses its outer spaces, and the mentions keep their order.
             m_repository.log(commentAddedPayload(QStringLiteral("T"), QStringLiteral("  Привет, @Анна  "), {QStringLiteral("u1"), QStringLiteral("u2")}),
                              ActivityEntryType::CommentAdded, t1, p1);
         },
         "comment_added", t1, p1, QStringLiteral("me"), R"({"title":"T","preview":"Привет, @Анна","mentions":["u1","u2"]})"},
        {"comment added to a task that is gone",
         [&] { m_repository.log(commentAddedPayload(none, QStringLiteral("x"), {}), ActivityEntryType::CommentAdded, t1); },
         "comment_added", t1, none, QStringLiteral("me"), R"({"preview":"x"})"},
        {"comment edited",
         [&] {
             // An empty mention list leaves out the mentions key instead of writing an empty
             // array.
             m_repository.log(commentEditedPayload(QStringLiteral("T"), QStringLiteral("до"), QStringLiteral("после"), {}),
                              ActivityEntryType::CommentEdited, t1, p1);
         },
         "comment_edited", t1, p1, QStringLiteral("me"), R"({"title":"T","previewBefore":"до","previewAfter":"после"})"},
        {"comment edited, only mentions changed",
         [&] {
             // Equal texts still give both previews, so an edit that touches only the mentions has
             // the same shape as any other. The entry keeps its project even though the title is
             // absent.
             m_repository.log(commentEditedPayload(none, QStringLiteral("same"), QStringLiteral("same"), {QStringLiteral("u3")}),
                              ActivityEntryType::CommentEdited, t1, p1);
         },
         "comment_edited", t1, p1, QStringLiteral("me"), R"({"previewBefore":"same","previewAfter":"same","mentions":["u3"]})"},
        {"comment deleted",
         [&] { m_repository.log(commentDeletedPayload(QStringLiteral("T"), QStringLiteral("bye")), ActivityEntryType::CommentDeleted, t1, p1); },
         "comment_deleted", t1, p1, QStringLiteral("me"), R"({"title":"T","preview":"bye"})"},
    };
    // The cases share one database, so each has to start from an empty log.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty condition matches every row; without this the count below would grow with each
        // case.
        db().deleteWhere(db().activityLog(), QString());
        c.write();
        const QList<ActivityLogEntry> entries = db().select(db().activityLog());
        // Stops the test on a wrong count, since the lines below index entries[0].
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].type, QString::fromUtf8(c.type));
        EXPECT_EQ(entries[0].taskId, c.taskId);
        EXPECT_EQ(entries[0].projectId, c.projectId);
        EXPECT_EQ(entries[0].userId, c.userId);
        // The expected text holds Cyrillic letters as UTF-8, so it is decoded before comparing.
        EXPECT_EQ(entries[0].payload, QString::fromUtf8(c.payload));
    }
}

// A logger built on a null repository accepts its calls and drops them, so callers need no check
// of their own.
TEST_F(ActivityEntryPayloadsTest, WithoutARepositoryNothingIsWritten)
{
    TaskActivityLogger silent(nullptr);
    silent.taskCreated(std::nullopt, QStringLiteral("t1"), QStringLiteral("T"));
    silent.taskModified({Field::Title}, Field::Title, std::nullopt, QStringLiteral("t1"), QStringLiteral("T"));
    silent.tasksBulkDeleted(2, {QStringLiteral("a")});
    EXPECT_TRUE(db().select(db().activityLog()).isEmpty());
}

// The limit applies after trimming: 120 characters with spaces around them stay whole, while 121
// are cut to 117 plus an ellipsis.
TEST(ActivityPreviewTest, TrimsAndCutsPast120Characters)
{
    struct Case
    {
        QString text;
        QString expected;
    };
    // This letter takes two bytes in UTF-8, so the case passes only if the limit counts characters
    // and not bytes.
    const QString exact(120, QChar(u'я'));
    const QList<Case> cases{
        {QStringLiteral("  \n text \t"), QStringLiteral("text")},
        {exact, exact},
        {QStringLiteral("   ") + exact + QStringLiteral("   "), exact},
        {exact + QLatin1Char('!'), exact.left(117) + QStringLiteral("…")},
        {QString(200, QLatin1Char('a')), QString(117, QLatin1Char('a')) + QStringLiteral("…")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(activityPreview(c.text), c.expected);
    }
    // 117 kept characters and the one-character ellipsis make 118, so a cut preview is shorter
    // than the longest uncut one.
    EXPECT_EQ(activityPreview(QString(121, QLatin1Char('a'))).size(), 118);
}

// The first check gives a UTC time and expects it two hours later, so it holds only when the
// process runs in a zone with that offset on this date.
TEST(ActivityDateTimeTextTest, WritesLocalTimeWithMillisecondsAndNoZone)
{
    // Berlin: 2024-03-31 01:30 UTC is 03:30 summer time, one hour after the change.
    EXPECT_EQ(activityDateTimeText(QDateTime(QDate(2024, 3, 31), QTime(1, 30), Qt::UTC)), QStringLiteral("2024-03-31T03:30:00.000"));
    // Milliseconds are padded to three digits: 7 becomes 007.
    EXPECT_EQ(activityDateTimeText(QDateTime(QDate(2024, 1, 2), QTime(23, 59, 59, 7))), QStringLiteral("2024-01-02T23:59:59.007"));
    // The year is padded to four digits, so 987 becomes 0987.
    EXPECT_EQ(activityDateTimeText(QDateTime(QDate(987, 6, 5), QTime(4, 3, 2))), QStringLiteral("0987-06-05T04:03:02.000"));
}

} // namespace
} // namespace korvane
