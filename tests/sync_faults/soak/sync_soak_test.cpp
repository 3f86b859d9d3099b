#include "database/daos/task_conflict_dao.h"
#include "database/sqlite/statement.h"
#include "support/build_speed_factor.h"
#include "support/fault_proxy.h"
#include "support/qt_printers.h"
#include "support/sync_device.h"
#include "sync_faults/impatient_device_options.h"
#include "sync_faults/sync_snapshot.h"

#include <QElapsedTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <iostream>
#include <random>

namespace korvane::test {
namespace {

int environmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// Random faults for every request but sign-in and token refreshes.
class RandomFaults
{
public:
    RandomFaults(std::mt19937& random, double rate)
        : m_random(random)
        , m_rate(rate)
    {
    }

    std::optional<InjectedFault> operator()(const ProxiedRequest& request)
    {
        if (request.target.startsWith("/auth/") || std::uniform_real_distribution<>(0, 1)(m_random) >= m_rate)
            return std::nullopt;
        const bool stream = request.target.startsWith("/sync/stream");
        switch (std::uniform_int_distribution<>(0, stream ? 7 : 6)(m_random)) {
        case 0: return InjectedFault::closeUnanswered();
        case 1: return InjectedFault::loseAnswer();
        case 2: return InjectedFault::hold();
        case 3: return InjectedFault::answer(500);
        case 4: return InjectedFault::answer(503);
        case 5: return InjectedFault::answer(401);
        case 6: return InjectedFault::answer(429);
        default: return InjectedFault::cutStream(std::uniform_int_distribution<>(0, 6)(m_random));
        }
    }

private:
    std::mt19937& m_random;
    double m_rate;
};

// One device of the soak: behind its own proxy, with short time-outs.
struct SoakDevice
{
    SoakDevice(const LocalBackendProcess& backend)
        : proxy(backend.port())
        , device(impatientDeviceOptions(proxy.baseUrl()))
    {
    }

    FaultProxy proxy;
    SyncDevice device;
};

// Two devices of one user make random task changes (some of them field patches of
// the same tasks, so real conflicts happen too) while random requests fail and
// devices drop offline now and then. At the end, with the faults cleared, both
// devices and the server must hold the same rows.
class SyncSoakTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_backend = startBackendForImpatientDevices(); }
    static void TearDownTestSuite() { s_backend.reset(); }

    struct TaskRow
    {
        QString id;
        QString title;
        qint64 revision = 0;
    };

    static QString describe(SyncDevice& device)
    {
        const SyncStatus& status = device.client().status();
        return QStringLiteral("queue %1, connected %2, connecting %3, uploading %4, target pending %5, checkpoint waiting %6,"
                              " upload error '%7', download error '%8'")
            .arg(device.sync().pendingUploadCount())
            .arg(status.connected)
            .arg(status.connecting)
            .arg(status.uploading)
            .arg(device.client().storage().localTargetPending())
            .arg(device.client().storage().hasValidatedCheckpointWaiting())
            .arg(status.uploadError.value_or(QString()), status.downloadError.value_or(QString()));
    }

    static QList<TaskRow> tasks(SyncDevice& device)
    {
        Statement query(device.sync().connection(), QStringLiteral("SELECT id, IFNULL(title, ''), IFNULL(revision, 0) FROM tasks ORDER BY id"));
        QList<TaskRow> rows;
        while (query.step())
            rows.append({query.text(0), query.text(1), query.integer(2)});
        return rows;
    }

    void makeChange(SyncDevice& device, const QString& deviceName)
    {
        const QList<TaskRow> existing = tasks(device);
        const int kind = existing.isEmpty() ? 0 : std::uniform_int_distribution<>(0, 9)(random);
        const QString text = QStringLiteral("%1 %2").arg(deviceName).arg(++changes);
        if (kind <= 2) {
            device.exec(QStringLiteral("INSERT INTO tasks (id, title, priority, is_completed, is_archived, sort_order, revision,"
                                       " created_at, updated_at) VALUES (?, ?, 4, 0, 0, 0, 0, ?, ?)"),
                        {QStringLiteral("%1-%2").arg(tag).arg(changes), text, changes, changes});
            return;
        }
        const TaskRow& task = existing.at(std::uniform_int_distribution<qsizetype>(0, existing.size() - 1)(random));
        switch (kind) {
        case 3:
        case 4:
            device.exec(QStringLiteral("UPDATE tasks SET title = ?, updated_at = ? WHERE id = ?"), {text, changes, task.id});
            device.db().taskConflictDao().recordIntent(
                task.revision,
                QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("title"),
                                                             QJsonObject{{QStringLiteral("base"), task.title},
                                                                         {QStringLiteral("next"), text}}}})
                                      .toJson(QJsonDocument::Compact)),
                task.id);
            return;
        case 5:
        case 6:
            device.exec(QStringLiteral("UPDATE tasks SET note = ?, updated_at = ? WHERE id = ?"), {text, changes, task.id});
            return;
        case 7:
            device.exec(QStringLiteral("UPDATE tasks SET is_completed = 1 - is_completed, completed_at = ? WHERE id = ?"),
                        {changes, task.id});
            return;
        default:
            device.exec(QStringLiteral("DELETE FROM tasks WHERE id = ?"), {task.id});
            return;
        }
    }

    static inline std::unique_ptr<LocalBackendProcess> s_backend;
    std::mt19937 random;
    QString tag;
    int changes = 0;
};

TEST_F(SyncSoakTest, TwoDevicesConvergeAfterRandomChangesAndFaults)
{
    ASSERT_TRUE(s_backend->isRunning()) << s_backend->output().toStdString();
    const int seed = environmentNumber("KORVANE_SOAK_SEED", 18);
    const int targetChanges = environmentNumber("KORVANE_SOAK_CHANGES", 2000);
    // By default at most 30 s of changes and 30 s of settling: a minute in all.
    const qint64 budgetMs = qint64(environmentNumber("KORVANE_SOAK_SECONDS", 30)) * 1000;
    // A bound, not a sleep: the wait ends as soon as both devices have settled.
    const int settleMs = int(std::max<qint64>(25000 * kBuildSpeedFactor, budgetMs));
    random.seed(seed);
    tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString email = QStringLiteral("soak-%1@example.org").arg(tag);

    SoakDevice a(*s_backend);
    SoakDevice b(*s_backend);
    a.device.signUp(email);
    b.device.signIn(email);
    a.proxy.setPlanner(RandomFaults(random, 0.08));
    b.proxy.setPlanner(RandomFaults(random, 0.08));
    a.device.connect();
    b.device.connect();

    QElapsedTimer clock;
    clock.start();
    SoakDevice* devices[] = {&a, &b};
    while (changes < targetChanges && clock.elapsed() < budgetMs) {
        const int index = std::uniform_int_distribution<>(0, 1)(random);
        SyncDevice& device = devices[index]->device;
        // Now and then a device goes offline for a while, or comes back.
        if (std::uniform_int_distribution<>(0, 99)(random) < 3) {
            if (device.client().isConnectRequested())
                device.disconnect();
            else
                device.connect();
        }
        const int burst = std::uniform_int_distribution<>(1, 12)(random);
        for (int i = 0; i < burst && changes < targetChanges; ++i)
            makeChange(device, index == 0 ? QStringLiteral("A") : QStringLiteral("B"));
        SyncDevice::waitFor([] { return false; }, std::uniform_int_distribution<>(0, 40)(random));
    }
    const qint64 changingMs = clock.elapsed();

    a.proxy.clearFaults();
    b.proxy.clearFaults();
    a.proxy.releaseHeld();
    b.proxy.releaseHeld();
    for (SoakDevice* soak : devices) {
        if (!soak->device.client().isConnectRequested())
            soak->device.connect();
    }
    const bool settled = SyncDevice::waitFor([&] { return isSettled(a.device) && isSettled(b.device); }, settleMs);
    ServerObserver server(*s_backend, email);
    const QStringList serverState = server.fullSnapshot();
    const bool converged = SyncDevice::waitFor(
        [&] { return fullLocalSnapshot(a.device) == serverState && fullLocalSnapshot(b.device) == serverState; }, 20000);

    const int faults = a.proxy.faultsInjected() + b.proxy.faultsInjected();
    const qsizetype requests = a.proxy.requests().size() + b.proxy.requests().size();
    std::cout << "[soak] seed " << seed << ": " << changes << " changes, " << faults << " faults injected in " << requests
              << " requests, " << changingMs << " ms changing, " << clock.elapsed() << " ms in all, "
              << serverState.size() << " rows on the server, "
              << (settled && converged ? "all three states equal" : "NOT converged") << std::endl;

    ASSERT_TRUE(settled) << "A: " << describe(a.device).toStdString() << "\nB: " << describe(b.device).toStdString();
    EXPECT_EQ(fullLocalSnapshot(a.device), serverState);
    EXPECT_EQ(fullLocalSnapshot(b.device), serverState);
    EXPECT_GT(faults, 0);
}

} // namespace
} // namespace korvane::test
