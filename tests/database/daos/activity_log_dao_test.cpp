/*
 * Checks the activity log from both ends: what logging an action stores, and what the feed returns
 * for it. Writing covers the payload text, the acting user and the length rule. Reading covers the
 * newest-first order, the filters and the limit, and the joins with tasks, projects and profiles,
 * which also keep a watched feed current. Tests of the feed insert their rows directly, so that
 * ids and times are known.
 */
#include "database/daos/activity_log_dao.h"
#include "shared/util/ordered_json_object.h"
#include "shared/backend/current_user.h"
#include "support/database_fixture.h"

#include <QDateTime>
#include <QJsonArray>

namespace korvane {
namespace {

class ActivityLogDaoTest : public test::DatabaseFixture
{
protected:
    // The current user is set through a free function and outlives the fixture, so it is cleared
    // here or the next test would start signed in.
    void TearDown() override { setCurrentUserId(std::nullopt); }

    ActivityLogDao& dao() { return db().activityLogDao(); }

    // Goes past dao().log() to choose the id and the time. The minute decides the place in the
    // feed and must stay within 0 to 59 to form a valid time.
    void insertEntry(const QString& id, const QString& type, const std::optional<QString>& projectId,
                     const std::optional<QString>& userId, int minute, const std::optional<QString>& taskId = {})
    {
        ActivityLogCompanion row = ActivityLogCompanion::insert(id, type, QStringLiteral("{}"));
        row.projectId = projectId;
        row.userId = userId;
        row.taskId = taskId;
        row.createdAt = QDateTime(QDate(2024, 3, 1), QTime(9, minute));
        db().insert(db().activityLog(), row);
    }

    QStringList feedIds(int limit, const ActivityLogFilter& filter = {})
    {
        QStringList ids;
        for (const ActivityFeedRow& row : dao().feed(limit, filter))
            ids << row.entry.id;
        return ids;
    }

    // The row must exist: the optional is dereferenced without a check.
    ActivityLogEntry entry(const QString& id)
    {
        return *db().selectOne(db().activityLog(), QStringLiteral("WHERE id = ?"), {id});
    }
};

TEST_F(ActivityLogDaoTest, StoresThePayloadTextInItsKeyOrder)
{
    OrderedJsonObject payload;
    // The keys are deliberately not in alphabetical order. A QJsonObject would sort them and put
    // "assigneeUserId" first, so the exact text below shows that insertion order is kept.
    payload.insert(QStringLiteral("title"), QStringLiteral("Купить \"молоко\""));
    payload.insert(QStringLiteral("count"), 3);
    // A default QJsonValue is null and must be written as null, not left out.
    payload.insert(QStringLiteral("assigneeUserId"), QJsonValue());
    payload.insert(QStringLiteral("fields"), QJsonArray{QStringLiteral("title"), QStringLiteral("due_date")});
    const QString id = dao().log(QStringLiteral("task_modified"), payload, QStringLiteral("t1"), QStringLiteral("p1"));

    const ActivityLogEntry stored = entry(id);
    EXPECT_EQ(stored.type, QStringLiteral("task_modified"));
    EXPECT_EQ(stored.payload, QStringLiteral("{\"title\":\"Купить \\\"молоко\\\"\",\"count\":3,\"assigneeUserId\":null,"
                                             "\"fields\":[\"title\",\"due_date\"]}"));
    EXPECT_EQ(stored.taskId, QStringLiteral("t1"));
    EXPECT_EQ(stored.projectId, QStringLiteral("p1"));
    EXPECT_TRUE(stored.createdAt.isValid());
}

TEST_F(ActivityLogDaoTest, TheActorIsTheGivenUserElseTheSignedInOne)
{
    // Nobody is signed in yet and no user is given, so the entry has no actor.
    const QString anonymous = dao().log(QStringLiteral("task_created"), OrderedJsonObject());
    EXPECT_FALSE(entry(anonymous).userId);

    setCurrentUserId(QStringLiteral("signed-in"));
    // Logged while another user is signed in, to show that the given user wins over the current
    // one.
    const QString given = dao().log(QStringLiteral("task_created"), OrderedJsonObject(), {}, {}, QStringLiteral("given"));
    const QString current = dao().log(QStringLiteral("task_created"), OrderedJsonObject());
    EXPECT_EQ(entry(given).userId, QStringLiteral("given"));
    EXPECT_EQ(entry(current).userId, QStringLiteral("signed-in"));
}

TEST_F(ActivityLogDaoTest, ThePayloadColumnRuleRefusesTooLongText)
{
    OrderedJsonObject payload;
    // With its key, quotes and braces the stored text is 1012 characters long.
    payload.insert(QStringLiteral("title"), QString(1000, QLatin1Char('a')));
    EXPECT_THROW(dao().log(QStringLiteral("task_created"), payload), InvalidDataError);
    // The refused entry must leave no row behind.
    EXPECT_TRUE(db().select(db().activityLog()).isEmpty());
}

TEST_F(ActivityLogDaoTest, FeedJoinsWhatThisDeviceHolds)
{
    db().insert(db().tasks(), TasksCompanion::insert(QStringLiteral("t1"), QStringLiteral("Задача")));
    db().insert(db().projects(), ProjectsCompanion::insert(QStringLiteral("p1"), QStringLiteral("Проект")));
    db().insert(db().profiles(), ProfilesCompanion::insert(QStringLiteral("u1")));
    insertEntry(QStringLiteral("known"), QStringLiteral("task_created"), QStringLiteral("p1"), QStringLiteral("u1"), 1,
                QStringLiteral("t1"));
    // The task, project and user of this entry are not in the database. It must still appear, only
    // without them; a join that demanded a match would drop the entry from the feed.
    insertEntry(QStringLiteral("unknown"), QStringLiteral("task_created"), QStringLiteral("p-gone"), QStringLiteral("u-gone"), 0,
                QStringLiteral("t-gone"));

    const QList<ActivityFeedRow> rows = dao().feed(10);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].entry.id, QStringLiteral("known"));
    // Asserted before the fields are read through these optionals below.
    ASSERT_TRUE(rows[0].task && rows[0].project && rows[0].actor);
    EXPECT_EQ(rows[0].task->title, QStringLiteral("Задача"));
    EXPECT_EQ(rows[0].project->name, QStringLiteral("Проект"));
    EXPECT_EQ(rows[0].actor->id, QStringLiteral("u1"));
    EXPECT_EQ(rows[1].entry.id, QStringLiteral("unknown"));
    EXPECT_FALSE(rows[1].task);
    EXPECT_FALSE(rows[1].project);
    EXPECT_FALSE(rows[1].actor);
}

TEST_F(ActivityLogDaoTest, FiltersAndLimitKeepTheNewestMatchingEntries)
{
    // id, type, project, user, minute
    insertEntry(QStringLiteral("a"), QStringLiteral("task_created"), std::nullopt, QStringLiteral("u1"), 0);
    // The rows are inserted oldest first, one minute apart, so newest first reads e, d, c, b, a.
    // Entries a and e have no project, and d has no user.
    insertEntry(QStringLiteral("b"), QStringLiteral("task_completed"), QStringLiteral("p1"), QStringLiteral("u1"), 1);
    insertEntry(QStringLiteral("c"), QStringLiteral("comment_added"), QStringLiteral("p1"), QStringLiteral("u2"), 2);
    insertEntry(QStringLiteral("d"), QStringLiteral("task_created"), QStringLiteral("p2"), std::nullopt, 3);
    insertEntry(QStringLiteral("e"), QStringLiteral("task_completed"), std::nullopt, QStringLiteral("u2"), 4);

    struct Case
    {
        const char* name;
        ActivityLogFilter filter;
        int limit;
        QStringList expected;
    };
    // An empty part of the filter sets no condition, and the parts that are set must all match.
    // For the limit after filtering, the two types match e, d, b and a, and a limit of 3 keeps e,
    // d, b; cutting to three rows first would leave e, d, c and return only e and d.
    const QList<Case> cases{
        {"default keeps every entry, newest first", {}, 10, {"e", "d", "c", "b", "a"}},
        {"limit keeps the newest", {}, 2, {"e", "d"}},
        {"types", {{"task_created", "comment_added"}, {}, {}}, 10, {"d", "c", "a"}},
        {"inbox is entries without a project", {{}, ActivityLogFilter::kInboxProjectId, {}}, 10, {"e", "a"}},
        {"a project never includes inbox entries", {{}, QStringLiteral("p1"), {}}, 10, {"c", "b"}},
        {"user", {{}, {}, QStringLiteral("u2")}, 10, {"e", "c"}},
        {"all conditions at once", {{"task_completed"}, ActivityLogFilter::kInboxProjectId, QStringLiteral("u2")}, 10, {"e"}},
        {"limit applies after filtering", {{"task_created", "task_completed"}, {}, {}}, 3, {"e", "d", "b"}},
        {"nothing matches", {{"comment_deleted"}, {}, {}}, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(feedIds(c.limit, c.filter), c.expected);
    }
}

TEST_F(ActivityLogDaoTest, ATypeFilterLongerThanTheVariableLimitWorks)
{
    // Lies inside the generated range type_0 to type_39999, so it must be found among them, while
    // "other" must not.
    insertEntry(QStringLiteral("a"), QStringLiteral("type_1999"), std::nullopt, std::nullopt, 0);
    insertEntry(QStringLiteral("b"), QStringLiteral("other"), std::nullopt, std::nullopt, 1);
    ActivityLogFilter filter;
    for (int i = 0; i < 40000; ++i)
        filter.types.insert(QStringLiteral("type_%1").arg(i));
    // 40000 types are more than SQLite by default lets one statement bind, so a filter with one
    // variable for each type would fail here.
    EXPECT_EQ(feedIds(10, filter), QStringList{QStringLiteral("a")});
}

TEST_F(ActivityLogDaoTest, WatchedFeedShowsRenamedTasksInExistingEntries)
{
    db().insert(db().tasks(), TasksCompanion::insert(QStringLiteral("t1"), QStringLiteral("Старое")));
    insertEntry(QStringLiteral("a"), QStringLiteral("task_created"), std::nullopt, std::nullopt, 0, QStringLiteral("t1"));
    const auto feed = dao().watchFeed(500);
    // The watched feed gets its rows through the event loop, so events are drained before the
    // first read and again after the change.
    test::drainEvents();
    ASSERT_TRUE(feed->value().hasData());
    EXPECT_EQ(feed->value().value().at(0).task->title, QStringLiteral("Старое"));

    TasksCompanion rename;
    rename.title = QStringLiteral("Новое");
    // Only the task row changes, not the log entry. The feed must therefore react to changes of
    // the joined table too and show the new title.
    db().update(db().tasks(), rename, QStringLiteral("id = ?"), {QStringLiteral("t1")});
    test::drainEvents();
    EXPECT_EQ(feed->value().value().at(0).task->title, QStringLiteral("Новое"));
}

} // namespace
} // namespace korvane
