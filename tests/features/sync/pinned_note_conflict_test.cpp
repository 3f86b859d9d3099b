#include "database/daos/pinned_info_dao.h"
#include "database/sync/kept_pinned_note_store.h"
#include "features/sync/application/upload_drop_count.h"
#include "shared/backend/current_user.h"
#include "support/shared_project_seed.h"
#include "support/sync_device.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

// Two devices of one account save the project's pinned note while apart; the
// laptop reaches the backend second and has two saves queued.
TEST(PinnedNoteConflictTest, TheRefusedDeviceKeepsItsLatestTextAndTakesTheServersNote)
{
    LocalBackendProcess backend(QStringList{QStringLiteral("--autoconfirm")});
    ASSERT_TRUE(backend.isRunning()) << backend.output().toStdString();
    const QString tag = uniqueTestTag();
    const QString email = QStringLiteral("note-%1@example.org").arg(tag);
    const QString project = tag + QStringLiteral("-p");
    SyncDevice laptop(backend);
    SyncDevice phone(backend);
    laptop.signUp(email);
    phone.signIn(email);
    const QString userId = signedInUserId(laptop);
    // The note's writer is stamped from the signed-in user, as on a real device.
    setCurrentUserId(userId);
    seedProject(laptop, project, userId);
    laptop.db().pinnedInfoDao().saveBody(project, QStringLiteral("Первая версия"), 0, false);
    laptop.connect();
    ASSERT_TRUE(laptop.waitUntilUploaded());
    phone.connect();
    ASSERT_TRUE(SyncDevice::waitFor([&] { return phone.db().pinnedInfoDao().findForProject(project).has_value(); }));
    laptop.disconnect();
    phone.disconnect();

    laptop.db().pinnedInfoDao().saveBody(project, QStringLiteral("Ноутбук, черновик"), 1, false);
    laptop.db().pinnedInfoDao().saveBody(project, QStringLiteral("Ноутбук, итог"), 2, false);
    phone.db().pinnedInfoDao().saveBody(project, QStringLiteral("Телефон"), 1, false);
    phone.connect();
    ASSERT_TRUE(phone.waitUntilUploaded());

    QSignalSpy conflicts(&UploadDropCount::instance(), &UploadDropCount::pinnedNoteConflicted);
    const int dropsBefore = UploadDropCount::instance().value();
    laptop.connect();
    ASSERT_TRUE(laptop.waitUntilUploaded());
    ASSERT_TRUE(SyncDevice::waitFor([&] {
        const auto note = laptop.db().pinnedInfoDao().findForProject(project);
        return note && note->body == QStringLiteral("Телефон");
    })) << "the laptop never took the server's note";
    ASSERT_TRUE(SyncDevice::waitFor([&] { return conflicts.count() >= 1; }));

    EXPECT_EQ(conflicts.last().at(0).toString(), project);
    EXPECT_EQ(KeptPinnedNoteStore(laptop.db().connection()).kept(project), QStringLiteral("Ноутбук, итог"))
        << "the later queued save is kept, not the note a restore put back";
    EXPECT_EQ(KeptPinnedNoteStore(laptop.db().connection()).projects(), QStringList{project});
    EXPECT_EQ(UploadDropCount::instance().value(), dropsBefore) << "a kept text is no lost change";
    EXPECT_EQ(phone.db().pinnedInfoDao().findForProject(project)->body, QStringLiteral("Телефон"));

    KeptPinnedNoteStore(laptop.db().connection()).forget(project);
    EXPECT_FALSE(KeptPinnedNoteStore(laptop.db().connection()).kept(project).has_value());
    setCurrentUserId(std::nullopt);
}

} // namespace
} // namespace korvane::test
