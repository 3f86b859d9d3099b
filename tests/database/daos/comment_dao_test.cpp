/*
 * Checks how the comment DAO stores, edits, deletes and lists task comments. Tests run with user-1
 * signed in unless they clear it, and add rows through the DAO or, where creation time or author
 * must be chosen, straight into the table. Results are read back by id or through a watch that
 * joins comments with author profiles and is read after drainEvents.
 */
#include "database/daos/comment_dao.h"
#include "shared/backend/current_user.h"
#include "shared/util/user_facing_error.h"
#include "support/database_fixture.h"

#include <QDateTime>

namespace korvane {
namespace {

class CommentDaoTest : public test::DatabaseFixture
{
protected:
    void SetUp() override { setCurrentUserId(QStringLiteral("user-1")); }
    // The user id is not part of the database, so it has to be cleared by hand after each test.
    void TearDown() override { setCurrentUserId(std::nullopt); }

    CommentDao& dao() { return db().commentDao(); }

    // Bypasses the DAO, which takes no creation time and uses the signed-in user as author.
    // updatedAt is left unset here.
    void insertComment(const QString& id, const QString& taskId, const QString& body, const QDateTime& createdAt,
                       const std::optional<QString>& userId)
    {
        TaskCommentsCompanion row = TaskCommentsCompanion::insert(id, taskId, body);
        row.createdAt = createdAt;
        row.userId = userId;
        db().insert(db().taskComments(), row);
    }

    void insertProfile(const QString& id, const QString& name)
    {
        ProfilesCompanion row = ProfilesCompanion::insert(id);
        row.displayName = name;
        db().insert(db().profiles(), row);
    }
};

// Trimming covers the no-break space and the newline as well as plain spaces. Both timestamps come
// from one instant, so they compare equal. With nobody signed in, the comment is still stored,
// without a user.
TEST_F(CommentDaoTest, AddsATrimmedCommentByTheSignedInUser)
{
    const QString id = dao().addComment(QStringLiteral("  \u00a0Привет\n"), QStringLiteral("p1"), QStringLiteral("t1"));
    const auto stored = dao().findById(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->body, QStringLiteral("Привет"));
    EXPECT_EQ(stored->taskId, QStringLiteral("t1"));
    EXPECT_EQ(stored->projectId, QStringLiteral("p1"));
    EXPECT_EQ(stored->userId, QStringLiteral("user-1"));
    EXPECT_EQ(stored->createdAt, stored->updatedAt);
    EXPECT_FALSE(stored->deletedAt);

    setCurrentUserId(std::nullopt);
    const QString anonymous = dao().addComment(QStringLiteral("x"), std::nullopt, QStringLiteral("t1"));
    EXPECT_FALSE(dao().findById(anonymous)->userId);
    EXPECT_FALSE(dao().findById(anonymous)->projectId);
}

// The limit is inclusive: 4000 characters are stored and 4001 refused. The table is checked while
// it should still be empty, before the accepted body goes in.
TEST_F(CommentDaoTest, BodiesOutsideTheColumnRulesAreRefusedAndNothingIsStored)
{
    EXPECT_THROW(dao().addComment(QStringLiteral("   "), std::nullopt, QStringLiteral("t1")), InvalidDataError);
    EXPECT_THROW(dao().addComment(QString(4001, QLatin1Char('a')), std::nullopt, QStringLiteral("t1")), InvalidDataError);
    EXPECT_TRUE(db().select(db().taskComments()).isEmpty());
    EXPECT_NO_THROW(dao().addComment(QString(4000, QLatin1Char('a')), std::nullopt, QStringLiteral("t1")));
}

// Here a blank body gives a UserFacingError with a text for the user, where addComment gives
// InvalidDataError.
TEST_F(CommentDaoTest, UpdateBodyRefusesBlankTextAndOtherwiseWritesBodyAndStampOnly)
{
    const QDateTime created(QDate(2024, 3, 1), QTime(9, 0));
    insertComment(QStringLiteral("c1"), QStringLiteral("t1"), QStringLiteral("Старый"), created, QStringLiteral("author"));

    // The empty string, plain spaces, and a tab with a newline all count as blank. FAIL leaves the
    // test at once, so a body that was wrongly accepted is not followed by misleading checks.
    for (const char* blank : {"", "   ", "\t\n"}) {
        SCOPED_TRACE(blank);
        try {
            dao().updateBody(QStringLiteral("c1"), QString::fromUtf8(blank));
            FAIL() << "a blank body was accepted";
        } catch (const UserFacingError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Комментарий не может быть пустым"));
        }
    }
    EXPECT_EQ(dao().findById(QStringLiteral("c1"))->body, QStringLiteral("Старый"));

    dao().updateBody(QStringLiteral("c1"), QStringLiteral("  Новый  "));
    const auto stored = dao().findById(QStringLiteral("c1"));
    EXPECT_EQ(stored->body, QStringLiteral("Новый"));
    EXPECT_EQ(stored->createdAt, created);
    EXPECT_GT(stored->updatedAt, created);
    // Editing does not take over the comment: user-1 is signed in, yet the author stays.
    EXPECT_EQ(stored->userId, QStringLiteral("author"));

    // An unknown id is ignored without an exception.
    EXPECT_NO_THROW(dao().updateBody(QStringLiteral("missing"), QStringLiteral("x")));
}

// The row stays and can still be found by id with its text intact; only the stamps mark it as
// deleted. The result counts the rows hit, so an unknown id gives 0.
TEST_F(CommentDaoTest, DeleteStampsOneInstantAndKeepsTheBody)
{
    insertComment(QStringLiteral("c1"), QStringLiteral("t1"), QStringLiteral("Текст"), QDateTime(QDate(2024, 3, 1), QTime(9, 0)),
                  std::nullopt);
    EXPECT_EQ(dao().deleteComment(QStringLiteral("c1")), 1);
    const auto stored = dao().findById(QStringLiteral("c1"));
    ASSERT_TRUE(stored && stored->deletedAt);
    EXPECT_EQ(*stored->deletedAt, stored->updatedAt);
    EXPECT_EQ(stored->body, QStringLiteral("Текст"));
    EXPECT_EQ(dao().deleteComment(QStringLiteral("missing")), 0);
}

// Inserted out of order, the three comments must come back by creation time: early at 0 seconds,
// nobody at 30, late at 60. The comment on t2 must not show up.
TEST_F(CommentDaoTest, WatchListsLiveCommentsOldestFirstWithTheirAuthors)
{
    const QDateTime base(QDate(2024, 3, 1), QTime(9, 0));
    insertProfile(QStringLiteral("anna"), QStringLiteral("Анна"));
    insertComment(QStringLiteral("late"), QStringLiteral("t1"), QStringLiteral("Позже"), base.addSecs(60), QStringLiteral("anna"));
    // No profile exists for ghost yet. The comment must still be listed, with an empty author,
    // instead of being dropped by the join.
    insertComment(QStringLiteral("early"), QStringLiteral("t1"), QStringLiteral("Раньше"), base, QStringLiteral("ghost"));
    insertComment(QStringLiteral("nobody"), QStringLiteral("t1"), QStringLiteral("Без автора"), base.addSecs(30), std::nullopt);
    insertComment(QStringLiteral("other"), QStringLiteral("t2"), QStringLiteral("Чужая"), base, QStringLiteral("anna"));

    const auto comments = dao().watchForTask(QStringLiteral("t1"));
    test::drainEvents();
    ASSERT_TRUE(comments->value().hasData());
    const auto& rows = comments->value().value();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].comment.id, QStringLiteral("early"));
    EXPECT_FALSE(rows[0].author); // no profile cached for this author
    EXPECT_EQ(rows[1].comment.id, QStringLiteral("nobody"));
    EXPECT_FALSE(rows[1].author);
    EXPECT_EQ(rows[2].comment.id, QStringLiteral("late"));
    ASSERT_TRUE(rows[2].author);
    EXPECT_EQ(rows[2].author->displayName, QStringLiteral("Анна"));

    // Only the profiles table changes here, so the author can appear only if the watch follows
    // that table as well as the comments.
    insertProfile(QStringLiteral("ghost"), QStringLiteral("Призрак"));
    test::drainEvents();
    ASSERT_TRUE(comments->value().value()[0].author);
    EXPECT_EQ(comments->value().value()[0].author->displayName, QStringLiteral("Призрак"));

    dao().deleteComment(QStringLiteral("early"));
    test::drainEvents();
    // Read again after drainEvents, since the earlier rows describe the list before this deletion.
    const auto& after = comments->value().value();
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[0].comment.id, QStringLiteral("nobody"));
    EXPECT_TRUE(dao().findById(QStringLiteral("early"))); // deleted comments are still found by id
}

} // namespace
} // namespace korvane
