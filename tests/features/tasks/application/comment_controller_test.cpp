/*
 * Takes task comments through their life: adding, editing, removing, restoring and listing with
 * authors. Each step is checked in up to three places, namely the comment row, its mention rows
 * and the activity log, because the controller has to keep them in step. Reading the log also
 * empties it, so a test calls takeEntries after its preparation to see just the entries of the
 * next step.
 */
#include "database/daos/comment_dao.h"
#include "database/daos/mention_dao.h"
#include "features/activity/application/activity_log_repository.h"
#include "features/tasks/application/comment_controller.h"
#include "features/mentions/application/mention_repository.h"
#include "features/tasks/application/task_detail_providers.h"
#include "shared/util/user_facing_error.h"
#include "support/provider_fixture.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class CommentControllerTest : public ProviderFixture
{
protected:
    CommentControllerTest()
    {
        addProject("p", "Проект");
        addTask("t", [](TasksCompanion& t) { t.title = QStringLiteral("Купить хлеб"); t.projectId = QStringLiteral("p"); });
    }

    // Every activity entry written so far as "type payload"; taken, so the next step starts clean.
    QStringList takeEntries()
    {
        QStringList entries;
        // Sorting by id after the time keeps the order fixed when two entries share a timestamp.
        // The project id is appended, with "-" for an entry that has none.
        for (const ActivityLogEntry& entry : db().select(db().activityLog(), "ORDER BY created_at, id"))
            entries << entry.type + " " + entry.payload + " " + entry.projectId.value_or("-");
        db().deleteWhere(db().activityLog(), "1 = 1");
        return entries;
    }

    // The comment must exist, since the lookup result is dereferenced directly. Removed comments
    // are still found, which lets tests read their deletedAt.
    TaskCommentEntry stored(const QString& id) { return *db().commentDao().findById(id); }

    // The users with a live mention row of the comment, in id order.
    QStringList mentioned(const QString& commentId)
    {
        QStringList users;
        for (const TaskCommentMentionEntry& row : db().mentionDao().forComment(commentId))
            users << row.mentionedUserId + "=" + row.displayLabel.value_or("");
        // Sorted here so that expectations do not depend on the order in which the DAO returns the
        // rows.
        users.sort();
        return users;
    }

    MentionRepository m_mentions{db()};
    ActivityLogRepository m_activity{db()};
    // Declared after the two repositories because members are initialised in declaration order and
    // the controller is built from them.
    CommentController m_controller{db(), m_mentions, m_activity};
};

TEST_F(CommentControllerTest, AddsWithMentionsAndOneEntry)
{
    // A blank body yields no id, and the single entry expected below shows that it logged nothing.
    EXPECT_EQ(m_controller.addComment("   ", "t"), std::nullopt);
    const QString id = *m_controller.addComment("  Привет, @Аня  ", "t", {{"u1", "Аня"}});
    EXPECT_EQ(stored(id).body, QStringLiteral("Привет, @Аня"));
    EXPECT_EQ(stored(id).projectId, QString("p"));
    EXPECT_EQ(mentioned(id), QStringList({"u1=Аня"}));
    EXPECT_EQ(takeEntries(), QStringList({R"(comment_added {"title":"Купить хлеб","preview":"Привет, @Аня","mentions":["u1"]} p)"}));
}

TEST_F(CommentControllerTest, RefusesATaskThatDoesNotExist)
{
    // A task with deletedAt set still has its row, but is refused just like an id that was never
    // stored.
    addTask("deleted", [](TasksCompanion& t) { t.deletedAt = QDateTime::currentDateTime(); });
    for (const char* taskId : {"missing", "deleted"}) {
        SCOPED_TRACE(taskId);
        EXPECT_THROW(m_controller.addComment("Текст", taskId), UserFacingError);
    }
    EXPECT_TRUE(db().select(db().taskComments()).isEmpty());
    EXPECT_TRUE(takeEntries().isEmpty());
}

TEST_F(CommentControllerTest, EditsOnlyWhatChanged)
{
    const QString id = *m_controller.addComment("Старый", "t");
    takeEntries();

    // The body is trimmed before it is compared, so the extra spaces do not count as an edit.
    m_controller.editComment(" Старый ", id, {});
    EXPECT_TRUE(takeEntries().isEmpty());

    // A changed mention is an edit in its own right: the entry is written with the same preview
    // before and after.
    m_controller.editComment("Старый", id, {{"u2", "Боря"}});
    EXPECT_EQ(mentioned(id), QStringList({"u2=Боря"}));
    EXPECT_EQ(takeEntries(),
              QStringList({R"(comment_edited {"title":"Купить хлеб","previewBefore":"Старый","previewAfter":"Старый","mentions":["u2"]} p)"}));

    // The name left the text: its row goes even though the body stayed.
    m_controller.editComment("Старый", id, {});
    EXPECT_TRUE(mentioned(id).isEmpty());
    EXPECT_EQ(takeEntries().size(), 1);

    m_controller.editComment("Новый", id, {});
    EXPECT_EQ(stored(id).body, QStringLiteral("Новый"));
    // With no mentions passed, the payload leaves the key out instead of carrying an empty list.
    EXPECT_EQ(takeEntries(), QStringList({R"(comment_edited {"title":"Купить хлеб","previewBefore":"Старый","previewAfter":"Новый"} p)"}));
    // A blank body and an unknown comment id are both ignored without an exception, unlike the
    // edit of a removed comment, which throws.
    m_controller.editComment("", id, {});
    m_controller.editComment("Текст", "missing", {});
    EXPECT_TRUE(takeEntries().isEmpty());
}

TEST_F(CommentControllerTest, RemovedCommentsCannotBeEditedOrRemovedAgain)
{
    const QString id = *m_controller.addComment("Текст", "t", {{"u1", "Аня"}});
    takeEntries();
    // Removal marks the row through deletedAt and keeps its body, while the mentions stop being
    // live.
    m_controller.remove(id);
    EXPECT_TRUE(mentioned(id).isEmpty());
    EXPECT_TRUE(stored(id).deletedAt);
    EXPECT_EQ(takeEntries(), QStringList({R"(comment_deleted {"title":"Купить хлеб","preview":"Текст"} p)"}));

    EXPECT_THROW(m_controller.editComment("Другой", id, {}), UserFacingError);
    // A second removal does nothing and logs nothing, so repeating it is harmless, whereas an edit
    // at this point is refused.
    m_controller.remove(id);
    EXPECT_EQ(stored(id).body, QStringLiteral("Текст"));
    EXPECT_TRUE(takeEntries().isEmpty());
}

TEST_F(CommentControllerTest, AFailedWriteLeavesNothing)
{
    // The body of 4001 characters is refused, and neither the comment, its mention nor the log
    // entry may remain behind.
    const QString tooLong(4001, QLatin1Char('x'));
    EXPECT_ANY_THROW(m_controller.addComment(tooLong, "t", {{"u1", "Аня"}}));
    EXPECT_TRUE(db().select(db().taskComments()).isEmpty());
    EXPECT_TRUE(db().select(db().taskCommentMentions()).isEmpty());
    EXPECT_TRUE(takeEntries().isEmpty());
}

TEST_F(CommentControllerTest, ListsCommentsWithTheirAuthors)
{
    ProfilesCompanion withName = ProfilesCompanion::insert("u1");
    withName.displayName = QStringLiteral("Аня");
    withName.email = QStringLiteral("anya@example.com");
    ProfilesCompanion onlyMail = ProfilesCompanion::insert("u2");
    onlyMail.email = QStringLiteral("bob@example.com");
    db().insert(db().profiles(), withName);
    db().insert(db().profiles(), onlyMail);
    const struct
    {
        std::optional<QString> user;
        // The display name wins over the mail address, the address stands in when there is no
        // name, and a user without a profile has no author name.
        std::optional<QString> name;
    } cases[] = {{"u1", "Аня"}, {"u2", "bob@example.com"}, {"u3", std::nullopt}};
    int minute = 0;
    for (const auto& test : cases) {
        TaskCommentsCompanion row = TaskCommentsCompanion::insert(test.user.value_or("x"), "t", "Текст");
        row.userId = test.user;
        // The rows are one minute apart, from 9:00 to 9:02, so the comparison by index below also
        // checks that the oldest comment comes first.
        row.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, minute++));
        db().insert(db().taskComments(), row);
    }
    const QList<TaskComment> comments = valueOf(taskCommentsProvider.watch(scope(), "t"));
    ASSERT_EQ(comments.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(comments[i].authorName, cases[i].name);
    }
}

} // namespace

TEST_F(CommentControllerTest, RestoreUndoesARemovalWithItsMentions)
{
    const QString id = *m_controller.addComment("@Аня глянь", "t", {{"u1", "Аня"}});
    m_controller.remove(id);
    EXPECT_TRUE(stored(id).deletedAt.has_value());
    EXPECT_TRUE(mentioned(id).isEmpty());
    // Just the user id is passed, yet the mention returns with its label as well.
    m_controller.restore(id, {"u1"});
    EXPECT_FALSE(stored(id).deletedAt.has_value());
    EXPECT_EQ(mentioned(id), QStringList({"u1=Аня"}));
}
