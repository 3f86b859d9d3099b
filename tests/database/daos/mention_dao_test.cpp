/*
 * Runs MentionDao against the fixture's database and checks what it stores, what its lists leave
 * out and how its live queries follow later writes. Tests seed rows with insertMention, adjust
 * them with setColumns, call the DAO and read the raw row back through mention, so most row checks
 * do not pass through the DAO's own filters. Watched values are read after test::drainEvents, once
 * pending updates have reached them. The signed-in user id is set before each test and cleared
 * afterwards; DAO inserts take the author from it, while the helper's direct inserts do not.
 */
#include "database/daos/mention_dao.h"
#include "database/sqlite/connection.h"
#include "shared/backend/current_user.h"
#include "support/database_fixture.h"

#include <QDateTime>
#include <QSignalSpy>

#include <sqlite3.h>

namespace korvane {
namespace {

class MentionDaoTest : public test::DatabaseFixture
{
protected:
    // The DAO's insertMention writes this id as mentionedByUserId, and the inbox test stores a
    // profile under the same id so that the actor can be joined.
    void SetUp() override { setCurrentUserId(QStringLiteral("author")); }
    // The id is set through a free function and does not go away with the fixture, so it has to be
    // cleared here or the next test would start signed in.
    void TearDown() override { setCurrentUserId(std::nullopt); }

    MentionDao& dao() { return db().mentionDao(); }

    // A mention of `userId` created at the given minute past a fixed hour.
    void insertMention(const QString& id, const QString& userId, int minute, const QString& commentId = QStringLiteral("c1"),
                       const QString& taskId = QStringLiteral("t1"))
    {
        // Author and project stay unset here, which is why the inbox test finds neither an actor
        // nor a project on its orphan row.
        TaskCommentMentionsCompanion row = TaskCommentMentionsCompanion::insert(id, commentId, taskId, userId);
        // Minute 2 gives 09:02, and larger values run on into later hours: 149 gives 11:29.
        row.createdAt = m_base.addSecs(60 * minute);
        row.updatedAt = m_base.addSecs(60 * minute);
        // The explicit QString turns the sum into a real string; with QStringBuilder enabled,
        // operator+ yields an expression object instead.
        row.displayLabel = QString(QStringLiteral("@") + userId);
        db().insert(db().taskCommentMentions(), row);
    }

    TaskCommentMentionEntry mention(const QString& id)
    {
        // The id must exist, because the result is dereferenced unchecked. Filtering on the id
        // alone means soft-deleted rows are returned too.
        return *db().selectOne(db().taskCommentMentions(), QStringLiteral("WHERE id = ?"), {id});
    }

    void setColumns(const QString& id, const TaskCommentMentionsCompanion& changes)
    {
        // Columns not set on the companion keep their stored value, so a test can mark a row
        // deleted without touching its label or times.
        db().update(db().taskCommentMentions(), changes, QStringLiteral("id = ?"), {id});
    }

    // Lies in the past, so a stamp taken from the clock during a test compares as later than it.
    const QDateTime m_base{QDate(2024, 3, 1), QTime(9, 0)};
};

TEST_F(MentionDaoTest, InsertWritesALiveUnreadMentionByTheSignedInUser)
{
    const QString id = dao().insertMention(QStringLiteral("c1"), QStringLiteral("t1"), QStringLiteral("p1"), QStringLiteral("anna"),
                                           QStringLiteral("@Анна"));
    const TaskCommentMentionEntry stored = mention(id);
    EXPECT_EQ(stored.commentId, QStringLiteral("c1"));
    EXPECT_EQ(stored.taskId, QStringLiteral("t1"));
    EXPECT_EQ(stored.projectId, QStringLiteral("p1"));
    EXPECT_EQ(stored.mentionedUserId, QStringLiteral("anna"));
    EXPECT_EQ(stored.mentionedByUserId, QStringLiteral("author"));
    EXPECT_EQ(stored.displayLabel, QStringLiteral("@Анна"));
    // Equality needs one clock reading for both columns; two readings could differ by a
    // millisecond.
    EXPECT_EQ(stored.createdAt, stored.updatedAt);
    EXPECT_FALSE(stored.readAt);
    EXPECT_FALSE(stored.deletedAt);
}

TEST_F(MentionDaoTest, RestoreRevivesAsUnreadAndWritesTheLabelOnlyWhenGiven)
{
    insertMention(QStringLiteral("m1"), QStringLiteral("anna"), 0);
    // Both marks are set so that the restore has a read state as well as a deletion to undo.
    TaskCommentMentionsCompanion gone;
    gone.readAt = m_base;
    gone.deletedAt = m_base;
    setColumns(QStringLiteral("m1"), gone);

    EXPECT_EQ(dao().restoreMention(QStringLiteral("m1")), 1);
    TaskCommentMentionEntry restored = mention(QStringLiteral("m1"));
    EXPECT_EQ(restored.displayLabel, QStringLiteral("@anna"));
    EXPECT_FALSE(restored.readAt);
    EXPECT_FALSE(restored.deletedAt);
    EXPECT_GT(restored.updatedAt, m_base);

    // The mention is already live at this point, so restoring does not require a deleted row, and
    // a label given here still replaces the old one.
    dao().restoreMention(QStringLiteral("m1"), QStringLiteral("@Аня"));
    EXPECT_EQ(mention(QStringLiteral("m1")).displayLabel, QStringLiteral("@Аня"));
    // The result is the number of rows changed: an unknown id gives 0, not an error.
    EXPECT_EQ(dao().restoreMention(QStringLiteral("missing")), 0);
}

TEST_F(MentionDaoTest, SoftDeletesByIdsInChunksAndByComment)
{
    // More ids than one statement may bind under the limit of older SQLite builds.
    sqlite3_limit(db().connection().handle(), SQLITE_LIMIT_VARIABLE_NUMBER, 999);
    QStringList ids;
    // One transaction spares a separate commit for each of the 1201 inserts.
    db().transaction([&] {
        for (int i = 0; i < 1200; ++i) {
            ids << QStringLiteral("m%1").arg(i);
            insertMention(ids.last(), QStringLiteral("anna"), 0);
        }
        insertMention(QStringLiteral("kept"), QStringLiteral("anna"), 0);
    });
    // With 999 variables per statement, 1200 ids need at least two statements.
    dao().softDeleteMentions(ids);
    EXPECT_EQ(dao().forComment(QStringLiteral("c1")).size(), 1);
    // m1199 and m0 are the two ends of the id list, so together they show that no chunk was
    // dropped and that the chunks share one time.
    const TaskCommentMentionEntry deleted = mention(QStringLiteral("m1199"));
    ASSERT_TRUE(deleted.deletedAt);
    // A soft delete also moves updatedAt, to the same instant as deletedAt.
    EXPECT_EQ(*deleted.deletedAt, deleted.updatedAt);
    EXPECT_EQ(mention(QStringLiteral("m0")).deletedAt, deleted.deletedAt); // one instant for the whole call

    // Placed under another comment to show that deleting for c1 goes by comment and not by user.
    insertMention(QStringLiteral("other comment"), QStringLiteral("anna"), 0, QStringLiteral("c2"));
    dao().softDeleteForComment(QStringLiteral("c1"));
    EXPECT_TRUE(dao().forComment(QStringLiteral("c1")).isEmpty());
    EXPECT_EQ(mention(QStringLiteral("m0")).deletedAt, deleted.deletedAt); // already deleted rows are left alone
    EXPECT_EQ(dao().forComment(QStringLiteral("c2")).size(), 1);
}

TEST_F(MentionDaoTest, EmptyInputsRunNoStatement)
{
    // The spy has to exist before the calls, since it records only signals emitted after it is
    // connected. The empty upload batch below is the second witness that nothing was written.
    QSignalSpy updates(&db(), &KorvaneDatabase::tablesUpdated);
    dao().softDeleteMentions({});
    dao().recordReceipts({});
    EXPECT_EQ(updates.count(), 0);
    EXPECT_FALSE(sync().nextCrudBatch());
}

TEST_F(MentionDaoTest, FindAnyTakesTheNewestOfSyncedDuplicatesDeletedOnesIncluded)
{
    EXPECT_FALSE(dao().findAnyForCommentAndUser(QStringLiteral("c1"), QStringLiteral("anna")));

    // Neither arrival order nor id order names the newer one.
    insertMention(QStringLiteral("z older"), QStringLiteral("anna"), 1);
    insertMention(QStringLiteral("a newer"), QStringLiteral("anna"), 2);
    // At 09:03 this is the newest mention of the comment, so a lookup that ignored the user would
    // return it.
    insertMention(QStringLiteral("someone else"), QStringLiteral("boris"), 3);
    TaskCommentMentionsCompanion deleted;
    deleted.deletedAt = m_base;
    setColumns(QStringLiteral("z older"), deleted);
    setColumns(QStringLiteral("a newer"), deleted);

    // Both of anna's mentions are deleted by now, so getting any result shows that deleted rows
    // are searched.
    const auto found = dao().findAnyForCommentAndUser(QStringLiteral("c1"), QStringLiteral("anna"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, QStringLiteral("a newer"));
}

TEST_F(MentionDaoTest, InboxJoinsWhatThisDeviceHoldsNewestFirst)
{
    db().insert(db().taskComments(), TaskCommentsCompanion::insert(QStringLiteral("c1"), QStringLiteral("t1"), QStringLiteral("Привет")));
    db().insert(db().tasks(), TasksCompanion::insert(QStringLiteral("t1"), QStringLiteral("Задача")));
    db().insert(db().profiles(), ProfilesCompanion::insert(QStringLiteral("author")));
    db().insert(db().projects(), ProjectsCompanion::insert(QStringLiteral("p1"), QStringLiteral("Проект")));

    // Goes through the DAO because the joins need the author and project ids it fills in. Its
    // creation time is the present, which puts it ahead of the orphan at 09:00 in 2024.
    const QString joined = dao().insertMention(QStringLiteral("c1"), QStringLiteral("t1"), QStringLiteral("p1"), QStringLiteral("anna"));
    // Its comment and task ids match no stored row. The mention must still be listed, with those
    // parts empty.
    insertMention(QStringLiteral("orphan"), QStringLiteral("anna"), 0, QStringLiteral("c-gone"), QStringLiteral("t-gone"));
    insertMention(QStringLiteral("for boris"), QStringLiteral("boris"), 1);
    insertMention(QStringLiteral("deleted"), QStringLiteral("anna"), 2);
    TaskCommentMentionsCompanion deleted;
    deleted.deletedAt = m_base;
    setColumns(QStringLiteral("deleted"), deleted);

    // Kept until the end of the test, because the same live query has to report the comment's
    // deletion further down.
    const auto inbox = dao().watchInbox(QStringLiteral("anna"));
    test::drainEvents();
    ASSERT_TRUE(inbox->value().hasData());
    // Used only up to the next drain; after that the test reads inbox->value() again, as a new
    // result may have replaced this one.
    const QList<MentionInboxRow>& rows = inbox->value().value();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].mention.id, joined);
    ASSERT_TRUE(rows[0].comment && rows[0].task && rows[0].actor && rows[0].project);
    EXPECT_EQ(rows[0].comment->body, QStringLiteral("Привет"));
    EXPECT_EQ(rows[0].task->title, QStringLiteral("Задача"));
    EXPECT_EQ(rows[0].actor->id, QStringLiteral("author"));
    EXPECT_EQ(rows[0].project->name, QStringLiteral("Проект"));
    EXPECT_EQ(rows[1].mention.id, QStringLiteral("orphan"));
    EXPECT_FALSE(rows[1].comment);
    EXPECT_FALSE(rows[1].task);
    EXPECT_FALSE(rows[1].actor);
    EXPECT_FALSE(rows[1].project);

    // A soft-deleted comment still comes back with its mention.
    TaskCommentsCompanion commentGone;
    commentGone.deletedAt = m_base;
    // Only the comments table changes here, so the live query must also react to the tables it
    // joins and not just to mentions.
    db().update(db().taskComments(), commentGone, QStringLiteral("id = ?"), {QStringLiteral("c1")});
    test::drainEvents();
    ASSERT_TRUE(inbox->value().value()[0].comment);
    EXPECT_TRUE(inbox->value().value()[0].comment->deletedAt);
}

TEST_F(MentionDaoTest, InboxHoldsTheNewestHundred)
{
    db().transaction([&] {
        for (int i = 0; i < 150; ++i)
            insertMention(QStringLiteral("m%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("anna"), i);
    });
    const QList<MentionInboxRow> rows = dao().inbox(QStringLiteral("anna"));
    // Row i is created i minutes past the base time, so the hundred newest of 0 to 149 run from
    // m149 down to m050.
    ASSERT_EQ(rows.size(), 100);
    EXPECT_EQ(rows.first().mention.id, QStringLiteral("m149"));
    EXPECT_EQ(rows.last().mention.id, QStringLiteral("m050"));
}

TEST_F(MentionDaoTest, ReadMarksStampReadAtOnlyAndKeepTheFirstStamp)
{
    const auto unread = dao().watchUnreadCount(QStringLiteral("anna"));
    test::drainEvents();
    EXPECT_EQ(unread->value().value(), 0);

    insertMention(QStringLiteral("t1 a"), QStringLiteral("anna"), 0, QStringLiteral("c1"), QStringLiteral("t1"));
    insertMention(QStringLiteral("t2 a"), QStringLiteral("anna"), 1, QStringLiteral("c2"), QStringLiteral("t2"));
    insertMention(QStringLiteral("t2 b"), QStringLiteral("anna"), 2, QStringLiteral("c2"), QStringLiteral("t2"));
    insertMention(QStringLiteral("deleted"), QStringLiteral("anna"), 3, QStringLiteral("c2"), QStringLiteral("t2"));
    insertMention(QStringLiteral("boris"), QStringLiteral("boris"), 4, QStringLiteral("c2"), QStringLiteral("t2"));
    TaskCommentMentionsCompanion deleted;
    deleted.deletedAt = m_base;
    setColumns(QStringLiteral("deleted"), deleted);
    test::drainEvents();
    // Anna has four rows, one of them deleted, which leaves 3; the mention of boris is not
    // counted.
    EXPECT_EQ(unread->value().value(), 3);

    EXPECT_EQ(dao().markRead(QStringLiteral("t1 a")), 1);
    const QDateTime firstRead = *mention(QStringLiteral("t1 a")).readAt;
    // A mention that is already read matches no row, so the count is 0 and the first stamp
    // survives.
    EXPECT_EQ(dao().markRead(QStringLiteral("t1 a")), 0);
    EXPECT_EQ(mention(QStringLiteral("t1 a")).readAt, firstRead);
    EXPECT_EQ(mention(QStringLiteral("t1 a")).updatedAt, m_base); // read marks leave updated_at alone

    // Task t2 holds four mentions, but one is deleted and one belongs to boris, so 2 are stamped.
    EXPECT_EQ(dao().markReadForTask(QStringLiteral("t2"), QStringLiteral("anna")), 2);
    EXPECT_FALSE(mention(QStringLiteral("boris")).readAt);
    test::drainEvents();
    EXPECT_EQ(unread->value().value(), 0);

    EXPECT_EQ(dao().markAllRead(QStringLiteral("anna")), 0);
    EXPECT_FALSE(mention(QStringLiteral("deleted")).readAt); // soft-deleted mentions stay unread
    EXPECT_EQ(dao().markRead(QStringLiteral("deleted")), 1);  // but can be marked one by one
    EXPECT_EQ(dao().markAllRead(QStringLiteral("boris")), 1);
}

TEST_F(MentionDaoTest, WatchForTaskListsItsLiveMentions)
{
    insertMention(QStringLiteral("a"), QStringLiteral("anna"), 0, QStringLiteral("c1"), QStringLiteral("t1"));
    insertMention(QStringLiteral("b"), QStringLiteral("boris"), 1, QStringLiteral("c1"), QStringLiteral("t1"));
    insertMention(QStringLiteral("other"), QStringLiteral("anna"), 2, QStringLiteral("c2"), QStringLiteral("t2"));
    const auto watched = dao().watchForTask(QStringLiteral("t1"));
    test::drainEvents();
    // The two mentions name different users: the list goes by task alone.
    EXPECT_EQ(watched->value().value().size(), 2);
    dao().softDeleteMentions({QStringLiteral("a")});
    test::drainEvents();
    ASSERT_EQ(watched->value().value().size(), 1);
    EXPECT_EQ(watched->value().value().first().id, QStringLiteral("b"));
}

TEST_F(MentionDaoTest, ReceiptsAreRecordedOnceAndStayOnThisDevice)
{
    EXPECT_FALSE(dao().hasAnyReceipt());
    dao().recordReceipts({QStringLiteral("m1"), QStringLiteral("m2")});
    const QDateTime first = db().selectOne(db().mentionReceipts(), QStringLiteral("WHERE mention_id = 'm1'"))->notifiedAt;
    // Repeats m2 from the first call and lists m3 twice within this one. Neither kind of duplicate
    // may fail, and the stored ids come out as a set of three.
    dao().recordReceipts({QStringLiteral("m2"), QStringLiteral("m3"), QStringLiteral("m3")});

    EXPECT_TRUE(dao().hasAnyReceipt());
    EXPECT_EQ(dao().readReceipts(), (QSet<QString>{QStringLiteral("m1"), QStringLiteral("m2"), QStringLiteral("m3")}));
    EXPECT_EQ(db().selectOne(db().mentionReceipts(), QStringLiteral("WHERE mention_id = 'm1'"))->notifiedAt, first);
    // Recording receipts queues nothing for upload.
    EXPECT_FALSE(sync().nextCrudBatch());
}

} // namespace
} // namespace korvane
