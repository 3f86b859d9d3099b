/*
 * Exercises the pinned-note DAO on the fixture's database, with rows arriving by two paths: local
 * saves through saveBody, and server rows applied straight to the sync layer. The tests pin down
 * the revision handshake, in which a save names the revision it was based on and moves the note
 * one further, or is refused. They also cover soft clearing, the choice between two live notes of
 * one project, and rollback. Results are read back through the DAO, which sees live notes, or
 * through a plain select, which also sees cleared ones.
 */
#include "database/daos/pinned_info_conflict.h"
#include "database/daos/pinned_info_dao.h"
#include "shared/backend/current_user.h"
#include "support/database_fixture.h"

#include <QDateTime>
#include <QJsonObject>

namespace korvane {
namespace {

// Saves take their author from the current user id, which is set outside the database, so it is
// put in place before each test and taken away afterwards.
class PinnedInfoDaoTest : public test::DatabaseFixture
{
protected:
    void SetUp() override { setCurrentUserId(QStringLiteral("editor")); }
    void TearDown() override { setCurrentUserId(std::nullopt); }

    PinnedInfoDao& dao() { return db().pinnedInfoDao(); }

    // A live note as another device's save arrives from the server.
    void downloadNote(const QString& id, const QString& body, qint64 revision, const QDateTime& createdAt)
    {
        // One instant fills both created_at and updated_at, as milliseconds since the epoch, so a
        // note given a later time is newer by either column.
        const qint64 created = createdAt.toMSecsSinceEpoch();
        QJsonObject data{{"project_id", "p1"}, {"body", body},         {"revision", revision},
                         {"created_by", "far"}, {"updated_by", "far"}, {"created_at", created},
                         {"updated_at", created}};
        sync().applyDownloadedRows({DownloadedRow{QStringLiteral("project_pinned_info"), id, data}});
    }

    // Reads the table without a filter on deletion, so a cleared note still shows up here while
    // findForProject no longer returns it.
    QList<ProjectPinnedInfoEntry> allNotes()
    {
        return db().select(db().projectPinnedInfo(), QStringLiteral("ORDER BY created_at"));
    }

    const QDateTime m_base{QDate(2024, 3, 1), QTime(9, 0)};
};

TEST_F(PinnedInfoDaoTest, TheFirstSaveStartsAtRevisionOneWhateverWasExpected)
{
    EXPECT_FALSE(dao().findForProject(QStringLiteral("p1")));
    // With no live note there is nothing to compare against, so the expected revision 5 is ignored
    // and the new row begins at 1.
    const ProjectPinnedInfoEntry saved = dao().saveBody(QStringLiteral("p1"), QStringLiteral("# Заметка"), 5, false);
    EXPECT_EQ(saved.revision, 1);
    EXPECT_EQ(saved.body, QStringLiteral("# Заметка"));
    EXPECT_EQ(saved.projectId, QStringLiteral("p1"));
    EXPECT_EQ(saved.createdBy, QStringLiteral("editor"));
    EXPECT_EQ(saved.updatedBy, QStringLiteral("editor"));
    EXPECT_EQ(saved.createdAt, saved.updatedAt);
    EXPECT_EQ(dao().findForProject(QStringLiteral("p1")), saved);
}

TEST_F(PinnedInfoDaoTest, ASaveOverTheExpectedRevisionRaisesItAndAStaleOneIsRefused)
{
    downloadNote(QStringLiteral("n1"), QStringLiteral("v3"), 3, m_base);
    // The expected 3 equals the stored 3, so the same row is rewritten at 3 + 1 = 4. The creator
    // and creation time stay those of the other device; only the updater changes.
    const ProjectPinnedInfoEntry saved = dao().saveBody(QStringLiteral("p1"), QStringLiteral("v4"), 3, false);
    EXPECT_EQ(saved.id, QStringLiteral("n1"));
    EXPECT_EQ(saved.revision, 4);
    EXPECT_EQ(saved.body, QStringLiteral("v4"));
    EXPECT_EQ(saved.createdBy, QStringLiteral("far"));
    EXPECT_EQ(saved.createdAt, m_base);
    EXPECT_EQ(saved.updatedBy, QStringLiteral("editor"));

    // The note stands at 4 now, so a second save based on 3 must throw and leave the stored row
    // exactly as the first save made it.
    EXPECT_THROW(dao().saveBody(QStringLiteral("p1"), QStringLiteral("stale"), 3, false), PinnedInfoConflict);
    EXPECT_EQ(dao().findForProject(QStringLiteral("p1")), saved);
}

TEST_F(PinnedInfoDaoTest, AForcedSaveRaisesTheCurrentRevision)
{
    downloadNote(QStringLiteral("n1"), QStringLiteral("v7"), 7, m_base);
    // Forcing skips the comparison of 2 with 7, but the result still counts from the stored value:
    // 7 + 1 = 8, not 2 + 1.
    EXPECT_EQ(dao().saveBody(QStringLiteral("p1"), QStringLiteral("mine"), 2, true).revision, 8);
}

TEST_F(PinnedInfoDaoTest, ClearHidesTheNoteAndTheNextSaveStartsANewOne)
{
    // The revisions run 0 to 1 for the first save, 1 to 2 for the second, and 2 to 3 for the
    // clear.
    dao().saveBody(QStringLiteral("p1"), QStringLiteral("old"), 0, false);
    dao().saveBody(QStringLiteral("p1"), QStringLiteral("older"), 1, false);
    dao().clear(QStringLiteral("p1"));
    EXPECT_FALSE(dao().findForProject(QStringLiteral("p1")));
    const QList<ProjectPinnedInfoEntry> kept = allNotes();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].body, QStringLiteral("older")); // the body stays
    EXPECT_EQ(kept[0].revision, 3) << "a clear is a write on the next revision, checked like a save";
    EXPECT_EQ(*kept[0].deletedAt, kept[0].updatedAt);

    // An editor still holding revision 2 starts a new note rather than failing.
    const ProjectPinnedInfoEntry fresh = dao().saveBody(QStringLiteral("p1"), QString(), 2, false);
    EXPECT_EQ(fresh.revision, 1);
    EXPECT_EQ(fresh.body, QString()); // an empty note is a note
    EXPECT_NE(fresh.id, kept[0].id);
}

TEST_F(PinnedInfoDaoTest, ABodyOverTheLimitWritesNothing)
{
    EXPECT_THROW(dao().saveBody(QStringLiteral("p1"), QString(20001, QLatin1Char('a')), 0, false), InvalidDataError);
    // The unfiltered read shows that not even a hidden row was written.
    EXPECT_TRUE(allNotes().isEmpty());
    dao().saveBody(QStringLiteral("p1"), QStringLiteral("ok"), 0, false);
    EXPECT_THROW(dao().saveBody(QStringLiteral("p1"), QString(20001, QLatin1Char('a')), 1, false), InvalidDataError);
    EXPECT_EQ(dao().findForProject(QStringLiteral("p1"))->revision, 1);
}

TEST_F(PinnedInfoDaoTest, TwoDevicesStartingANoteLeaveTheNewestOneLive)
{
    // Both devices saved a first note while apart; sync brings both rows.
    // Neither arrival order nor id order names the newer one.
    downloadNote(QStringLiteral("z-older"), QStringLiteral("from A"), 1, m_base);
    downloadNote(QStringLiteral("a-newer"), QStringLiteral("from B"), 1, m_base.addSecs(5));
    for (int read = 0; read < 3; ++read)
        EXPECT_EQ(dao().findForProject(QStringLiteral("p1"))->id, QStringLiteral("a-newer"));

    const auto watched = dao().watchForProject(QStringLiteral("p1"));
    // The watched value is filled in through the event loop, so events must be drained before it
    // is read.
    test::drainEvents();
    EXPECT_EQ(watched->value().value()->id, QStringLiteral("a-newer"));

    const ProjectPinnedInfoEntry saved = dao().saveBody(QStringLiteral("p1"), QStringLiteral("merged"), 1, false);
    EXPECT_EQ(saved.id, QStringLiteral("a-newer"));
    EXPECT_EQ(saved.revision, 2);
    EXPECT_EQ(saved.body, QStringLiteral("merged"));

    // A clear takes the note shown; the other live row, never shown, is not cleared
    // unseen: it shows next and goes with a second clear.
    dao().clear(QStringLiteral("p1"));
    EXPECT_EQ(dao().findForProject(QStringLiteral("p1"))->body, QStringLiteral("from A"));
    dao().clear(QStringLiteral("p1"));
    EXPECT_FALSE(dao().findForProject(QStringLiteral("p1")));

    // A project that goes takes every live note with it.
    downloadNote(QStringLiteral("z-2"), QStringLiteral("from A"), 1, m_base);
    downloadNote(QStringLiteral("a-2"), QStringLiteral("from B"), 1, m_base.addSecs(5));
    dao().clearAll(QStringLiteral("p1"));
    EXPECT_FALSE(dao().findForProject(QStringLiteral("p1")));
}

TEST_F(PinnedInfoDaoTest, ASaveInsideAFailedTransactionLeavesNoNote)
{
    // The save runs inside the caller's transaction, so the exception that leaves the callback
    // must undo it as well.
    EXPECT_THROW(db().transaction([&] {
        dao().saveBody(QStringLiteral("p1"), QStringLiteral("draft"), 0, false);
        throw std::runtime_error("the caller failed");
    }),
                 std::runtime_error);
    EXPECT_TRUE(allNotes().isEmpty());
    // The upload queue has to roll back together with the row, or the server would receive a note
    // that does not exist here.
    EXPECT_FALSE(sync().nextCrudBatch());
}

} // namespace
} // namespace korvane
