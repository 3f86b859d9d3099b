/*
 * Checks that a project member with the viewer role cannot change the project's tasks, and that
 * the viewer's device returns to the server's rows after trying. Each attempt is written straight
 * into the viewer's local database, uploaded, refused by the backend and then undone locally,
 * while a signal spy on the shared drop counter records the notices. The owner seeds and uploads
 * the project before the viewer connects, so the viewer starts from a synced copy.
 */
#include "database/daos/task_conflict_dao.h"
#include "features/sync/application/upload_drop_count.h"
#include "support/shared_project_seed.h"
#include "support/sync_device.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

// An owner and a viewer of one project, each on a device of their own.
class SharedProjectRolesTest : public testing::Test
{
protected:
    // The backend process is shared by the suite; the unique tag in ids and addresses keeps one
    // test's rows apart from another's.
    static void SetUpTestSuite() { s_backend = std::make_unique<LocalBackendProcess>(QStringList{QStringLiteral("--autoconfirm")}); }
    static void TearDownTestSuite() { s_backend.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_backend->isRunning()) << s_backend->output().toStdString();
        tag = uniqueTestTag();
        project = tag + QStringLiteral("-p");
        task = tag + QStringLiteral("-t");
        owner = std::make_unique<SyncDevice>(*s_backend);
        viewer = std::make_unique<SyncDevice>(*s_backend);
        owner->signUp(QStringLiteral("owner-%1@example.org").arg(tag));
        viewer->signUp(QStringLiteral("viewer-%1@example.org").arg(tag));
        const QString ownerId = signedInUserId(*owner);
        const QString viewerId = signedInUserId(*viewer);

        seedProject(*owner, project, ownerId);
        seedTask(*owner, task, QStringLiteral("Купить плитку"), project, ownerId);
        // This row is what gives the viewer access to the project. It is queued together with the
        // project and the task, before the owner connects.
        seedMember(*owner, tag + QStringLiteral("-m"), project, viewerId, QStringLiteral("viewer"));
        owner->connect();
        ASSERT_TRUE(owner->waitUntilUploaded());
        viewer->connect();
        // The viewer must hold the task before a test starts, or its UPDATE would match no row and
        // nothing would be uploaded.
        ASSERT_TRUE(SyncDevice::waitFor([&] { return viewer->titles() == QStringList{task + QStringLiteral("=Купить плитку")}; }));
    }

    static inline std::unique_ptr<LocalBackendProcess> s_backend;
    QString tag;
    QString project;
    QString task;
    std::unique_ptr<SyncDevice> owner;
    std::unique_ptr<SyncDevice> viewer;
};

TEST_F(SharedProjectRolesTest, AViewersEditIsRefusedAndRolledBackWithANotice)
{
    // The counter is a process-wide instance, so the spy is attached before the edit and sees only
    // signals sent from here on.
    QSignalSpy refused(&UploadDropCount::instance(), &UploadDropCount::refused);
    viewer->exec(QStringLiteral("UPDATE tasks SET title = 'Правка наблюдателя', updated_at = 2000 WHERE id = ?"), {task});
    ASSERT_TRUE(viewer->waitUntilUploaded());
    // An empty upload queue does not yet mean the old title is back, so the rollback gets a wait
    // of its own.
    EXPECT_TRUE(SyncDevice::waitFor([&] { return viewer->titles() == QStringList{task + QStringLiteral("=Купить плитку")}; }))
        << viewer->titles().join(QLatin1Char(',')).toStdString();
    ASSERT_GE(refused.count(), 1);
    // The first argument of the signal is the name of the table whose change was refused.
    EXPECT_EQ(refused.first().at(0).toString(), QStringLiteral("tasks"));

    // An edit made through the task editor travels as a field patch: refused the same way.
    viewer->exec(QStringLiteral("UPDATE tasks SET title = 'Правка из редактора', updated_at = 2500 WHERE id = ?"), {task});
    // The intent holds the title before and after the edit. Its base equals the title the server
    // still has, so the refusal cannot come from a conflicting edit.
    viewer->db().taskConflictDao().recordIntent(
        0, QStringLiteral(R"({"title":{"base":"Купить плитку","next":"Правка из редактора"}})"), task);
    ASSERT_TRUE(viewer->waitUntilUploaded());
    EXPECT_TRUE(SyncDevice::waitFor([&] { return viewer->titles() == QStringList{task + QStringLiteral("=Купить плитку")}; }))
        << viewer->titles().join(QLatin1Char(',')).toStdString();
    EXPECT_GE(refused.count(), 2);

    // Deleting and adding in the project are refused and undone the same way.
    viewer->exec(QStringLiteral("DELETE FROM tasks WHERE id = ?"), {task});
    viewer->exec(QStringLiteral("INSERT INTO tasks (id, title, project_id, priority, is_completed, is_archived, sort_order,"
                                " revision, created_at, updated_at) VALUES (?, 'Чужая задача', ?, 4, 0, 0, 0, 0, 1000, 20000)"),
                 {QString(tag + QStringLiteral("-x")), project});
    ASSERT_TRUE(viewer->waitUntilUploaded());
    // One comparison covers both changes: the deleted task has to return and the added one has to
    // vanish for the list to hold exactly the original entry.
    EXPECT_TRUE(SyncDevice::waitFor([&] { return viewer->titles() == QStringList{task + QStringLiteral("=Купить плитку")}; }))
        << viewer->titles().join(QLatin1Char(',')).toStdString();

    // The owner's copy never changed, and the owner's own edit still goes through.
    owner->exec(QStringLiteral("UPDATE tasks SET title = 'Купить плитку и клей', updated_at = 3000 WHERE id = ?"), {task});
    // Also shows that the viewer's device still receives changes after its own were refused.
    EXPECT_TRUE(SyncDevice::waitFor(
        [&] { return viewer->titles() == QStringList{task + QStringLiteral("=Купить плитку и клей")}; }));
}

} // namespace
} // namespace korvane::test
