/*
 * Checks how MentionRepository reconciles a comment's stored mentions with the full map of user
 * ids to labels given to applyToComment. Each call passes the complete wanted set, and the result
 * lists the ids of rows added and removed by that call. One test runs the calls in sequence on the
 * same comment, so every step depends on the rows left by the one before.
 */
#include "database/daos/mention_dao.h"
#include "features/mentions/application/mention_repository.h"
#include "support/database_fixture.h"

#include <algorithm>

namespace korvane {
namespace {

class MentionRepositoryTest : public test::DatabaseFixture
{
protected:
    MentionRepositoryTest()
    {
        db().insert(db().tasks(), TasksCompanion::insert(QStringLiteral("t1"), QStringLiteral("Задача")));
        db().insert(db().taskComments(), TaskCommentsCompanion::insert(QStringLiteral("c1"), QStringLiteral("t1"), QStringLiteral("@Анна")));
    }

    // "user:label" of the comment's live mentions, sorted.
    QStringList liveMentions()
    {
        // Sorting makes the comparison independent of the order in which the DAO returns the rows.
        QStringList rows;
        for (const TaskCommentMentionEntry& row : db().mentionDao().forComment(QStringLiteral("c1")))
            rows << row.mentionedUserId + QLatin1Char(':') + row.displayLabel.value_or(QString());
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Built on the database of the base fixture, which exists before this member is initialised.
    MentionRepository m_repository{db()};
};

TEST_F(MentionRepositoryTest, KeepsTheMentionsInStepWithTheComment)
{
    const QString c1 = QStringLiteral("c1");
    const MentionSyncResult first = m_repository.applyToComment(
        c1, QStringLiteral("p1"), {{QStringLiteral("u1"), QStringLiteral("Анна")}, {QStringLiteral("u2"), QStringLiteral("Борис")}},
        QStringLiteral("t1"));
    EXPECT_EQ(first.addedIds.size(), 2);
    EXPECT_TRUE(first.removedIds.isEmpty());
    EXPECT_EQ(liveMentions(), (QStringList{QStringLiteral("u1:Анна"), QStringLiteral("u2:Борис")}));

    // Boris is dropped; Anna stays as she is.
    const MentionSyncResult second = m_repository.applyToComment(c1, QStringLiteral("p1"),
                                                                 {{QStringLiteral("u1"), QStringLiteral("Анна")}}, QStringLiteral("t1"));
    EXPECT_TRUE(second.addedIds.isEmpty());
    EXPECT_EQ(second.removedIds.size(), 1);
    // Applying an unchanged set again must report nothing, so saving a comment without touching
    // its mentions causes no changes.
    EXPECT_TRUE(m_repository.applyToComment(c1, QStringLiteral("p1"), {{QStringLiteral("u1"), QStringLiteral("Анна")}},
                                            QStringLiteral("t1"))
                    .isEmpty());

    // Named again, his old row comes back with the new label.
    const MentionSyncResult third = m_repository.applyToComment(
        c1, QStringLiteral("p1"), {{QStringLiteral("u1"), QStringLiteral("Анна")}, {QStringLiteral("u2"), QStringLiteral("Боря")}},
        QStringLiteral("t1"));
    // The added id equals the one removed earlier, which shows that the row for u2 is revived and
    // not replaced.
    EXPECT_EQ(third.addedIds, second.removedIds);
    EXPECT_EQ(liveMentions(), (QStringList{QStringLiteral("u1:Анна"), QStringLiteral("u2:Боря")}));
    // The plain select also sees rows that are not live. Two rows, one per user, prove that
    // dropping and naming u2 again left no duplicate behind.
    EXPECT_EQ(db().select(db().taskCommentMentions()).size(), 2);

    m_repository.removeForComment(c1);
    EXPECT_TRUE(liveMentions().isEmpty());
}

} // namespace
} // namespace korvane
