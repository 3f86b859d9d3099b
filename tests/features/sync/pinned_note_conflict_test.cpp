#include "database/daos/pinned_info_dao.h"
#include "database/sync/kept_pinned_note_store.h"
#include "features/sync/application/refused_pinned_note.h"
#include "features/sync/application/rest_refusal.h"
#include "features/sync/application/upload_drop_count.h"
#include "shared/backend/current_user.h"
#include "support/await_task.h"
#include "support/shared_project_seed.h"
#include "support/sync_device.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

// A laptop and a phone of one account, both holding a project (with its pinned note
// "Первая версия" at revision 1 unless a test starts without one), then offline.
class PinnedNoteTwoDevicesTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(backend.isRunning()) << backend.output().toStdString(); }
    void TearDown() override { setCurrentUserId(std::nullopt); }

    void startApart(bool withNote)
    {
        const QString tag = uniqueTestTag();
        project = tag + QStringLiteral("-p");
        laptop.signUp(QStringLiteral("note-%1@example.org").arg(tag));
        phone.signIn(QStringLiteral("note-%1@example.org").arg(tag));
        // The note's writer is stamped from the signed-in user, as on a real device.
        setCurrentUserId(signedInUserId(laptop));
        seedProject(laptop, project, signedInUserId(laptop));
        if (withNote)
            laptop.db().pinnedInfoDao().saveBody(project, QStringLiteral("Первая версия"), 0, false);
        laptop.connect();
        ASSERT_TRUE(laptop.waitUntilUploaded());
        phone.connect();
        ASSERT_TRUE(SyncDevice::waitFor([&] {
            return phone.count(QStringLiteral("projects")) == 1
                && phone.db().pinnedInfoDao().findForProject(project).has_value() == withNote;
        }));
        laptop.disconnect();
        phone.disconnect();
    }

    static std::optional<QString> noteOf(SyncDevice& device, const QString& projectId)
    {
        const auto note = device.db().pinnedInfoDao().findForProject(projectId);
        return note ? std::optional<QString>(note->body) : std::nullopt;
    }

    // The project's live notes on the server, as bodies.
    QStringList serverNotes()
    {
        const QJsonArray rows = await(laptop.backend().rest().select(
            QStringLiteral("project_pinned_info"), {QStringLiteral("body"), QStringLiteral("project_id"), QStringLiteral("deleted_at")}));
        QStringList bodies;
        for (const QJsonValue& row : rows) {
            const QJsonObject note = row.toObject();
            if (note.value(QStringLiteral("project_id")).toString() == project && note.value(QStringLiteral("deleted_at")).isNull())
                bodies << note.value(QStringLiteral("body")).toString();
        }
        return bodies;
    }

    // The phone went first; the laptop comes back second and is refused. True once
    // the laptop shows the server's note `serverText` and has reported the conflict.
    bool laptopComesBackSecond(const QString& serverText)
    {
        phone.connect();
        if (!phone.waitUntilUploaded())
            return false;
        QSignalSpy conflicts(&UploadDropCount::instance(), &UploadDropCount::pinnedNoteConflicted);
        laptop.connect();
        return laptop.waitUntilUploaded()
            && SyncDevice::waitFor([&] { return noteOf(laptop, project) == serverText && conflicts.count() >= 1; })
            && conflicts.last().at(0).toString() == project;
    }

    LocalBackendProcess backend{QStringList{QStringLiteral("--autoconfirm")}};
    SyncDevice laptop{backend};
    SyncDevice phone{backend};
    QString project;
};

// The laptop reaches the backend second and has two saves queued.
TEST_F(PinnedNoteTwoDevicesTest, TheRefusedDeviceKeepsItsLatestTextAndTakesTheServersNote)
{
    startApart(true);
    laptop.db().pinnedInfoDao().saveBody(project, QStringLiteral("Ноутбук, черновик"), 1, false);
    laptop.db().pinnedInfoDao().saveBody(project, QStringLiteral("Ноутбук, итог"), 2, false);
    phone.db().pinnedInfoDao().saveBody(project, QStringLiteral("Телефон"), 1, false);
    const int dropsBefore = UploadDropCount::instance().value();
    ASSERT_TRUE(laptopComesBackSecond(QStringLiteral("Телефон"))) << "the laptop never took the server's note";

    EXPECT_EQ(KeptPinnedNoteStore(laptop.db().connection()).kept(project), QStringLiteral("Ноутбук, итог"))
        << "the later queued save is kept, not the note a restore put back";
    EXPECT_EQ(KeptPinnedNoteStore(laptop.db().connection()).projects(), QStringList{project});
    EXPECT_EQ(UploadDropCount::instance().value(), dropsBefore) << "a kept text is no lost change";
    EXPECT_EQ(noteOf(phone, project), QStringLiteral("Телефон"));
    EXPECT_EQ(serverNotes(), QStringList{QStringLiteral("Телефон")});

    KeptPinnedNoteStore(laptop.db().connection()).forget(project);
    EXPECT_FALSE(KeptPinnedNoteStore(laptop.db().connection()).kept(project).has_value());
}

TEST_F(PinnedNoteTwoDevicesTest, AClearOnAnOldRevisionIsRefusedAndTheNewerTextStays)
{
    startApart(true);
    phone.db().pinnedInfoDao().saveBody(project, QStringLiteral("Телефон, новее"), 1, false);
    laptop.db().pinnedInfoDao().clear(project);
    ASSERT_FALSE(noteOf(laptop, project).has_value());
    ASSERT_TRUE(laptopComesBackSecond(QStringLiteral("Телефон, новее")));

    EXPECT_EQ(serverNotes(), QStringList{QStringLiteral("Телефон, новее")});
    EXPECT_EQ(noteOf(phone, project), QStringLiteral("Телефон, новее"));
    // The clear is offered as the empty note it asked for: the person sees the
    // newer text and may still clear it ("Сохранить свою").
    EXPECT_EQ(KeptPinnedNoteStore(laptop.db().connection()).kept(project), QString());
    EXPECT_TRUE(KeptPinnedNoteStore(laptop.db().connection()).kept(project).has_value());
}

TEST_F(PinnedNoteTwoDevicesTest, AClearOnTheStoredRevisionReachesTheOtherDevice)
{
    startApart(true);
    laptop.db().pinnedInfoDao().clear(project);
    laptop.connect();
    ASSERT_TRUE(laptop.waitUntilUploaded());
    phone.connect();
    ASSERT_TRUE(SyncDevice::waitFor([&] { return !noteOf(phone, project).has_value(); }));
    EXPECT_EQ(serverNotes(), QStringList());
    EXPECT_FALSE(noteOf(laptop, project).has_value());
    EXPECT_FALSE(KeptPinnedNoteStore(laptop.db().connection()).kept(project).has_value());
}

TEST_F(PinnedNoteTwoDevicesTest, ASecondFirstNoteIsRefusedAndItsTextKept)
{
    startApart(false);
    laptop.db().pinnedInfoDao().saveBody(project, QStringLiteral("С ноутбука"), 0, false);
    phone.db().pinnedInfoDao().saveBody(project, QStringLiteral("С телефона"), 0, false);
    ASSERT_TRUE(laptopComesBackSecond(QStringLiteral("С телефона")));

    EXPECT_EQ(serverNotes(), QStringList{QStringLiteral("С телефона")});
    EXPECT_EQ(noteOf(phone, project), QStringLiteral("С телефона"));
    EXPECT_EQ(laptop.count(QStringLiteral("project_pinned_info")), 1) << "the refused row is gone from the laptop";
    EXPECT_EQ(KeptPinnedNoteStore(laptop.db().connection()).kept(project), QStringLiteral("С ноутбука"));

    // "Сохранить свою": the kept text goes over the server's note on its revision.
    KeptPinnedNoteStore(laptop.db().connection()).forget(project);
    laptop.db().pinnedInfoDao().saveBody(project, QStringLiteral("С ноутбука"), 1, true);
    ASSERT_TRUE(laptop.waitUntilUploaded());
    ASSERT_TRUE(SyncDevice::waitFor([&] { return noteOf(phone, project) == QStringLiteral("С ноутбука"); }));
    EXPECT_EQ(serverNotes(), QStringList{QStringLiteral("С ноутбука")});
}

// The laptop's clear queued behind its refused save waits for its turn while the
// person already writes a new text on the server's note put back by the refusal:
// holding the clear back must neither put the note back again, wiping that text
// unsent, nor take the new text, made on the server's note, for one made on the
// refused text.
TEST_F(PinnedNoteTwoDevicesTest, AChangeHeldBackLaterLeavesTheTextWrittenSinceThePutBack)
{
    startApart(true);
    const QString table = QStringLiteral("project_pinned_info");
    laptop.db().pinnedInfoDao().saveBody(project, QStringLiteral("Ноутбук"), 1, false);
    laptop.db().pinnedInfoDao().clear(project);
    const std::optional<CrudBatch> queued = laptop.sync().nextCrudBatch();
    ASSERT_TRUE(queued && queued->entries.size() == 2);

    ASSERT_TRUE(keepRefusedPinnedNote(laptop.sync(), table, queued->entries.at(0),
                                      RestRefusal(400, QStringLiteral("P0001"), QStringLiteral("pinned_info_conflict"))));
    ASSERT_EQ(noteOf(laptop, project), QStringLiteral("Первая версия"));
    laptop.db().pinnedInfoDao().saveBody(project, QStringLiteral("Ноутбук, заново"), 1, false);
    const CrudEntry madeOnTheServersNote = laptop.sync().nextCrudBatch()->entries.constLast();

    EXPECT_TRUE(holdBackPinnedNote(laptop.sync(), table, queued->entries.at(1)));
    EXPECT_EQ(noteOf(laptop, project), QStringLiteral("Ноутбук, заново"));
    EXPECT_FALSE(holdBackPinnedNote(laptop.sync(), table, madeOnTheServersNote));
    EXPECT_EQ(KeptPinnedNoteStore(laptop.db().connection()).kept(project), QStringLiteral("Ноутбук"));

    laptop.sync().complete(*queued);
    laptop.connect();
    ASSERT_TRUE(laptop.waitUntilUploaded());
    EXPECT_EQ(serverNotes(), QStringList{QStringLiteral("Ноутбук, заново")});
}

} // namespace
} // namespace korvane::test
