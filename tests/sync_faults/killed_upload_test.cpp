#include "database/sqlite/statement.h"
#include "support/fault_proxy.h"
#include "support/qt_printers.h"
#include "support/sync_device.h"
#include "sync_faults/change_burst.h"
#include "sync_faults/sync_snapshot.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

// Where the child process dies.
struct KillPoint
{
    const char* name;
    // The request that is held while the child is killed (nothing: the child stops
    // itself inside the apply of downloaded rows).
    std::optional<InjectedFault> hold;
    QByteArray prefix;
    int nth = 0;
};

void PrintTo(const KillPoint& point, std::ostream* out)
{
    *out << point.name;
}

// A child process writes a burst of changes and uploads them through the proxy; it
// is killed at one point of the upload. A restarted device on the same file must
// then find its storage and queue intact and bring everything to the server once,
// without a download ever overwriting a newer local edit.
class KilledUploadTest : public testing::TestWithParam<KillPoint>
{
protected:
    static constexpr int kBurst = 24;

    static void SetUpTestSuite()
    {
        s_backend = std::make_unique<LocalBackendProcess>(QStringList{QStringLiteral("--autoconfirm")});
    }
    static void TearDownTestSuite() { s_backend.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_backend->isRunning()) << s_backend->output().toStdString();
        tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
        email = QStringLiteral("killed-%1@example.org").arg(tag);
        path = dir.filePath(QStringLiteral("device.sqlite"));
    }

    // Rows another device put on the server, for the child to download.
    void seedServerRows(int count)
    {
        SyncDevice other(*s_backend);
        other.signIn(email);
        for (int i = 0; i < count; ++i) {
            other.exec(QStringLiteral("INSERT INTO tasks (id, title, priority, is_completed, is_archived, sort_order,"
                                      " revision, created_at, updated_at) VALUES (?, ?, 4, 0, 0, 0, 0, 500, 500)"),
                       {QStringLiteral("%1-server-%2").arg(tag).arg(i), QStringLiteral("С сервера %1").arg(i)});
        }
        other.connect();
        ASSERT_TRUE(SyncDevice::waitFor([&] { return isSettled(other); }));
    }

    QString tag;
    QString email;
    QTemporaryDir dir;
    QString path;
    static inline std::unique_ptr<LocalBackendProcess> s_backend;
};

TEST_P(KilledUploadTest, ARestartEndsWithEverythingOnTheServerOnce)
{
    const KillPoint& point = GetParam();
    {
        SyncDevice first(*s_backend);
        first.signUp(email);
    }
    if (!point.hold)
        seedServerRows(10);

    FaultProxy proxy(s_backend->port());
    if (point.hold)
        proxy.failNth(point.nth, *point.hold, point.prefix);
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{QStringLiteral("--url"), proxy.baseUrl(), QStringLiteral("--db"), path,
                          QStringLiteral("--email"), email, QStringLiteral("--tag"), tag,
                          QStringLiteral("--burst"), QString::number(kBurst)};
    if (!point.hold)
        arguments << QStringLiteral("--stop-inside-apply");
    child.start(QStringLiteral(SYNC_FAULT_CHILD_PATH), arguments);
    QByteArray output;
    const bool reached = SyncDevice::waitFor([&] {
        output += child.readAll();
        if (!point.hold)
            return output.contains("APPLYING");
        return point.hold->kind == InjectedFault::Kind::Hold ? proxy.withheldAnswerCount() > 0 : proxy.heldCount() > 0;
    }, 20000);
    child.kill();
    child.waitForFinished(5000);
    output += child.readAll();
    ASSERT_TRUE(reached) << "the kill point was not reached; the child said:\n" << output.toStdString();
    ASSERT_FALSE(output.contains("DONE")) << "the child finished before it was killed";
    proxy.releaseHeld();
    proxy.clearFaults();

    // The restart: the same file, straight at the backend.
    SyncDevice device(SyncDeviceOptions{s_backend->baseUrl(), path});
    device.signIn(email);
    const ChangeBurst burst(tag, kBurst);
    auto expected = burst.expectedTasks();
    // Locally written, as before the kill (revisions only move on the server).
    auto written = expected;
    for (auto& columns : written)
        columns.remove(QStringLiteral("revision"));
    ASSERT_EQ(ChangeBurst::mismatch(written, localSnapshot(device, snapshotTables().at(1)), tag), QString())
        << "the kill lost local changes";

    // A newer edit before reconnecting: no download may put the older server row back.
    const QString edited = burst.taskId(3);
    device.exec(QStringLiteral("UPDATE tasks SET note = 'Новее после перезапуска' WHERE id = ?"), {edited});
    expected[edited][QStringLiteral("note")] = QStringLiteral("Новее после перезапуска");
    QStringList notesSeen;
    QObject::connect(&device.sync(), &SyncDatabase::tablesUpdated, [&] {
        Statement query(device.sync().connection(), QStringLiteral("SELECT IFNULL(note, '') FROM tasks WHERE id = ?"));
        query.bind(1, edited);
        notesSeen << (query.step() ? query.text(0) : QStringLiteral("<gone>"));
    });

    device.connect();
    ASSERT_TRUE(SyncDevice::waitFor([&] { return isSettled(device); }, 20000))
        << "queue " << device.sync().pendingUploadCount();
    ServerObserver server(*s_backend, email);
    const QStringList serverState = server.fullSnapshot();
    EXPECT_TRUE(SyncDevice::waitFor([&] { return fullLocalSnapshot(device) == serverState; }));
    EXPECT_EQ(ChangeBurst::mismatch(expected, server.snapshot(snapshotTables().at(1)), tag), QString());
    EXPECT_EQ(server.count(QStringLiteral("task_edit_conflicts")), 0);
    EXPECT_EQ(device.sync().pendingUploadCount(), 0);
    for (const QString& note : notesSeen) {
        EXPECT_EQ(note, QStringLiteral("Новее после перезапуска")) << "a download overwrote the newer local edit";
    }
    if (!point.hold)
        EXPECT_EQ(device.count(QStringLiteral("tasks")), kBurst - kBurst / 4 + 10) << "the downloaded rows arrived";
}

const KillPoint kKillPoints[] = {
    {"before_the_first_table_request", InjectedFault::holdUnsent(), "/rest/v1/", 1},
    {"before_a_task_patch", InjectedFault::holdUnsent(), "/rest/v1/rpc/", 2},
    {"after_the_server_took_the_new_tasks", InjectedFault::hold(), "/rest/v1/tasks", 0},
    {"after_the_server_took_a_task_patch", InjectedFault::hold(), "/rest/v1/rpc/", 3},
    {"after_the_server_took_a_plain_update", InjectedFault::hold(), "/rest/v1/tasks?id=eq.", 3},
    {"after_the_queue_emptied_before_the_write_checkpoint", InjectedFault::hold(), "/write-checkpoint2.json", 0},
    {"inside_the_apply_of_downloaded_rows", std::nullopt, {}, 0},
};

INSTANTIATE_TEST_SUITE_P(KillPoints, KilledUploadTest, testing::ValuesIn(kKillPoints),
                         [](const testing::TestParamInfo<KillPoint>& info) { return std::string(info.param.name); });

} // namespace
} // namespace korvane::test
