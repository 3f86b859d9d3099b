/*
 * Plays a two-device sync scenario against a local backend while a proxy fails chosen requests,
 * and demands that both devices and the server end with the same rows. The centre is run(): it
 * makes a fresh account and two devices, brings them to a common start, lets A work offline, arms
 * A's fault, reconnects A and reports the first check that fails. The sweeps differ mainly in the
 * faults they hand to run(), while the sign-in test drives a single device without it. Runs in a
 * suite share one backend process, so a random tag in ids and e-mail addresses keeps them apart.
 */
#include "database/daos/task_conflict_dao.h"
#include "support/fault_proxy.h"
#include "support/sync_device.h"
#include "sync_faults/impatient_device_options.h"
#include "sync_faults/sync_snapshot.h"

#include <QElapsedTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <iostream>

namespace korvane::test {
namespace {

// One fault kind of the sweep: the fault and which requests it is tried on.
struct SweepCase
{
    const char* name;
    InjectedFault fault;
    // Only requests whose target starts with this count; empty: every request.
    QByteArray prefix;
    // Tried on the first `limit` counted requests; 0: on every request the scenario makes.
    int limit = 0;
};

// GoogleTest finds this overload by its name and uses it to print the parameter in messages, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const SweepCase& sweepCase, std::ostream* out)
{
    *out << sweepCase.name;
}

// What one call of run() observed. The sweeps decide by the failure text alone; the other fields
// feed the printed report, and requests also sets the length of a sweep.
struct RunOutcome
{
    // Empty means the run converged.
    QString failure;
    // Requests A sent through its proxy after the fault was armed; sign-in and the first sync are
    // left out.
    int requests = 0;
    // Method and first 48 bytes of the target of the last request that got a fault; empty if none
    // did.
    QString faulted;
    int faults = 0;
    // Streams B opened.
    int streamsB = 0;
    // Covers the whole run, set-up included, not just the time after the fault.
    qint64 elapsedMs = 0;
};

// Device A syncs a task, makes changes offline and then connects through the proxy,
// which fails one of its requests; device B is online, straight at the backend. Afterwards A,
// B and the server must hold the same rows, exactly as the scenario wrote them.
class FaultScenarioTest : public testing::Test
{
protected:
    // The pointer lives in the base class, so the derived suites use it too. Suites run one after
    // another, and each starts its own backend and drops it at the end.
    static void SetUpTestSuite() { s_backend = startBackendForImpatientDevices(); }
    static void TearDownTestSuite() { s_backend.reset(); }

    static void addTask(SyncDevice& device, const QString& id, const QString& title, const QVariant& projectId)
    {
        device.exec(QStringLiteral("INSERT INTO tasks (id, title, project_id, priority, is_completed, is_archived, sort_order,"
                                   " revision, created_at, updated_at) VALUES (?, ?, ?, 4, 0, 0, 0, 0, 1000, 1000)"),
                    {id, title, SqlValue::fromVariant(projectId)});
    }

    // The offline work of device A.
    static void writeOffline(SyncDevice& a, const QString& tag)
    {
        const QString project = tag + QStringLiteral("-p");
        a.exec(QStringLiteral("INSERT INTO projects (id, name, color, is_favorite, is_archived, is_event, sort_order,"
                              " created_at, updated_at) VALUES (?, 'Проект', 'blue', 0, 0, 0, 0, 1000, 1000)"),
               {project});
        // Tasks 1 to 5 are created and then changed in the same offline spell, so the server has
        // seen none of them when A reconnects. Each of the first three takes a different kind of
        // update, and the last two are deleted again before they were ever uploaded.
        for (int i = 1; i <= 5; ++i)
            addTask(a, tag + QStringLiteral("-t%1").arg(i), QStringLiteral("Задача %1").arg(i), project);
        const auto task = [&](int i) { return SqlValue(tag + QStringLiteral("-t%1").arg(i)); };
        a.exec(QStringLiteral("UPDATE tasks SET title = 'Правка A', updated_at = 2000 WHERE id = ?"), {task(1)});
        // The base must be the title the insert loop gave task 1, and next the title set just
        // above. unexpectedServerState() expects revision 1 for the two tasks with such an intent.
        a.db().taskConflictDao().recordIntent(0, QStringLiteral(R"({"title":{"base":"Задача 1","next":"Правка A"}})"),
                                              task(1).toText());
        a.exec(QStringLiteral("UPDATE tasks SET note = 'Заметка', updated_at = 2000 WHERE id = ?"), {task(2)});
        a.exec(QStringLiteral("UPDATE tasks SET is_completed = 1, completed_at = 3000, updated_at = 3000 WHERE id = ?"),
               {task(3)});
        a.exec(QStringLiteral("DELETE FROM tasks WHERE id = ?"), {task(4)});
        a.exec(QStringLiteral("DELETE FROM tasks WHERE id = ?"), {task(5)});
        // The project is renamed after its own insert, so the server has to end with the second
        // name whether the two changes travel together or apart.
        a.exec(QStringLiteral("UPDATE projects SET name = 'Проект 2', updated_at = 2000 WHERE id = ?"), {project});
        // A task A had synced before going offline: its patch travels without the row.
        a.exec(QStringLiteral("UPDATE tasks SET title = 'Правка A0', updated_at = 2000 WHERE id = ?"), {task(0)});
        a.db().taskConflictDao().recordIntent(0, QStringLiteral(R"({"title":{"base":"Общая","next":"Правка A0"}})"),
                                              task(0).toText());
    }

    // What the server must hold afterwards; empty when it does.
    static QString unexpectedServerState(const QStringList& server, const QString& tag)
    {
        // Finds a row by table and id. The bar after the id keeps "-t1" from matching "-t10", and
        // the bar added to the result lets the last column be matched as "|name=value|". A missing
        // row gives an empty string.
        const auto row = [&](const QString& table, const QString& id) -> QString {
            for (const QString& line : server) {
                if (line.startsWith(table + QStringLiteral("|id=") + id + QLatin1Char('|')))
                    return line + QLatin1Char('|');
            }
            return {};
        };
        // The state that follows from writeOffline() and the tasks B added in run(); a change
        // there has to be repeated here. Task 2 stays at revision 0 because its note was edited
        // without an intent, while the title edits of tasks 0 and 1 bring them to 1.
        const struct
        {
            QString table;
            QString id;
            QStringList parts; // empty: the row must be gone
        } expected[] = {
            {QStringLiteral("projects"), tag + QStringLiteral("-p"), {QStringLiteral("|name=Проект 2|")}},
            {QStringLiteral("tasks"), tag + QStringLiteral("-t0"), {QStringLiteral("|title=Правка A0|"), QStringLiteral("|revision=1|")}},
            {QStringLiteral("tasks"), tag + QStringLiteral("-t1"), {QStringLiteral("|title=Правка A|"), QStringLiteral("|revision=1|")}},
            {QStringLiteral("tasks"), tag + QStringLiteral("-t2"), {QStringLiteral("|note=Заметка|"), QStringLiteral("|revision=0|")}},
            {QStringLiteral("tasks"), tag + QStringLiteral("-t3"), {QStringLiteral("|is_completed=1|"), QStringLiteral("|completed_at=3000|")}},
            {QStringLiteral("tasks"), tag + QStringLiteral("-t4"), {}},
            {QStringLiteral("tasks"), tag + QStringLiteral("-t5"), {}},
            {QStringLiteral("tasks"), tag + QStringLiteral("-b1"), {QStringLiteral("|title=С устройства B|")}},
        };
        for (const auto& item : expected) {
            const QString line = row(item.table, item.id);
            // An empty parts list turns the check round: finding the row is then the failure, as
            // for tasks 4 and 5, which must not come back.
            if (item.parts.isEmpty() && !line.isEmpty())
                return QStringLiteral("still on the server: ") + line;
            if (!item.parts.isEmpty() && line.isEmpty())
                return QStringLiteral("missing on the server: ") + item.table + QLatin1Char(' ') + item.id;
            for (const QString& part : item.parts) {
                if (!line.contains(part))
                    return QStringLiteral("server row ") + line + QStringLiteral(" lacks ") + part;
            }
        }
        // Only A edits existing tasks in this scenario and B just adds new ones, so there is
        // nothing to conflict with. A conflict row would mean that one of A's own changes was
        // taken for a competing edit, for instance when it was sent twice.
        for (const QString& line : server) {
            if (line.startsWith(QStringLiteral("task_edit_conflicts|")))
                return QStringLiteral("unexpected conflict row: ") + line;
        }
        return {};
    }

    // `arm` sets A's faults just before A connects, `armB` B's before B first does.
    static RunOutcome run(const std::function<void(FaultProxy&)>& arm,
                          const std::function<void(FaultProxy&)>& armB = {})
    {
        QElapsedTimer clock;
        clock.start();
        RunOutcome outcome;
        // Twelve hex digits of a fresh UUID give each run its own account and row ids on the
        // shared backend.
        const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
        const QString email = QStringLiteral("sweep-%1@example.org").arg(tag);

        // Each proxy is declared before the device that talks through it, so it is destroyed after
        // that device. B's requests pass through a proxy as well, which lets armB fail them and
        // lets the streams B opens be counted. Only A gets the short time-outs.
        FaultProxy proxy(s_backend->port());
        SyncDevice a(impatientDeviceOptions(proxy.baseUrl()));
        FaultProxy proxyB(s_backend->port());
        SyncDevice b(SyncDeviceOptions{proxyB.baseUrl()});
        signUpPatiently(*s_backend, email);
        a.signIn(email);
        b.signIn(email);
        ServerObserver server(*s_backend, email);
        // This has to come before B connects, because the cut is meant for the first stream B
        // opens.
        if (armB)
            armB(proxyB);
        b.connect();
        addTask(b, tag + QStringLiteral("-t0"), QStringLiteral("Общая"), QVariant());
        a.connect();
        // Being settled is not enough for A, which could be idle before the shared task has
        // reached it. The count of 1 proves that the task came down, and writeOffline() needs that
        // row for its update of task 0.
        if (!SyncDevice::waitFor([&] { return isSettled(b) && isSettled(a) && a.count(QStringLiteral("tasks")) == 1; })) {
            outcome.failure = QStringLiteral("A and B did not settle before the run");
            return outcome;
        }
        // B adds its second task only once A is offline, so A has a row to download as well as
        // changes to upload when it reconnects under the fault.
        a.disconnect();
        addTask(b, tag + QStringLiteral("-b1"), QStringLiteral("С устройства B"), QVariant());
        writeOffline(a, tag);
        // B's new task must be on the server before A returns; otherwise the final snapshot could
        // be taken without it.
        if (!SyncDevice::waitFor([&] { return isSettled(b); })) {
            outcome.failure = QStringLiteral("B did not settle before the run");
            return outcome;
        }

        // Marks where the measured part begins. If 9 requests were made during set-up and the
        // total at the end is 23, the run counts 14.
        const qsizetype before = proxy.requests().size();
        arm(proxy);
        a.connect();
        const bool settled = SyncDevice::waitFor([&] { return isSettled(a); }, 20000);
        // From here A may talk to the backend undisturbed, so a fault that was not used up cannot
        // spoil the comparison below.
        proxy.clearFaults();
        for (qsizetype i = before; i < proxy.requests().size(); ++i) {
            const ProxiedRequest& request = proxy.requests().at(i);
            // A later fault overwrites an earlier one, so a run with several names the last.
            if (request.fault)
                outcome.faulted = QString::fromUtf8(request.method + ' ' + request.target.left(48));
        }
        // The server's state is read once, after A has settled or run out of time, and both
        // devices then get ten seconds to reach that same list. B needs the wait, since A's
        // changes get to it only through its own stream.
        const QStringList expected = server.fullSnapshot();
        const bool converged = SyncDevice::waitFor(
            [&] { return fullLocalSnapshot(a) == expected && fullLocalSnapshot(b) == expected; }, 10000);
        outcome.requests = int(proxy.requests().size() - before);
        outcome.faults = proxy.faultsInjected();
        for (const ProxiedRequest& request : proxyB.requests())
            outcome.streamsB += request.target.startsWith("/sync/stream") ? 1 : 0;
        outcome.elapsedMs = clock.elapsed();

        // The order of these checks decides which message is shown. If A never settled, rows are
        // likely to be missing and the devices to differ as well, so the cause is reported ahead
        // of its effects. The server's content is checked before the comparison because three
        // equal states could still all be wrong.
        if (!settled)
            outcome.failure = QStringLiteral("A did not settle (queue %1, status error %2)")
                                  .arg(a.sync().pendingUploadCount())
                                  .arg(a.client().status().uploadError.value_or(a.client().status().downloadError.value_or(QString())));
        else if (const QString wrong = unexpectedServerState(expected, tag); !wrong.isEmpty())
            outcome.failure = wrong;
        else if (!converged)
            outcome.failure = QStringLiteral("devices differ from the server:\n server %1\n A %2\n B %3")
                                  .arg(expected.join(QLatin1Char('\n')), fullLocalSnapshot(a).join(QLatin1Char('\n')),
                                       fullLocalSnapshot(b).join(QLatin1Char('\n')));
        else if (a.sync().pendingUploadCount() != 0)
            outcome.failure = QStringLiteral("A's upload queue is not empty");
        return outcome;
    }

    // An inline static member needs no separate definition outside the class.
    static inline std::unique_ptr<LocalBackendProcess> s_backend;
};

class FaultSweepTest : public FaultScenarioTest, public testing::WithParamInterface<SweepCase>
{
};

TEST_P(FaultSweepTest, EveryRunEndsWithAllThreeStatesEqual)
{
    ASSERT_TRUE(s_backend->isRunning()) << s_backend->output().toStdString();
    const SweepCase& sweep = GetParam();
    // A run without faults comes first. It shows that the scenario itself works, and its request
    // count tells how many positions the sweep has to try. If it fails, the test stops here, as
    // the faulty runs would prove nothing.
    const RunOutcome clean = run([](FaultProxy&) {});
    ASSERT_TRUE(clean.failure.isEmpty()) << "without faults: " << clean.failure.toStdString();

    // N runs over every request a clean run makes.
    const int applicable = sweep.limit > 0 ? sweep.limit : clean.requests;

    int converged = 0;
    QStringList failures;
    // With no limit and 14 requests in the clean run, n goes from 0 to 13; with a limit of 1 only
    // the first matching request is tried. The number of requests can vary between runs, so a late
    // n may hit nothing. Such a run is printed as "not reached" and still has to converge.
    for (int n = 0; n < applicable; ++n) {
        const RunOutcome outcome = run([&](FaultProxy& proxy) { proxy.failNth(n, sweep.fault, sweep.prefix); });
        const QString line = QStringLiteral("[sweep] ") + QString::fromUtf8(sweep.name) + QStringLiteral(" at request ")
            + QString::number(n) + QStringLiteral(" (")
            + (outcome.faulted.isEmpty() ? QStringLiteral("not reached") : outcome.faulted) + QStringLiteral("): ")
            + (outcome.failure.isEmpty() ? QStringLiteral("converged") : QStringLiteral("FAILED")) + QStringLiteral(" in ")
            + QString::number(outcome.elapsedMs) + QStringLiteral(" ms, ") + QString::number(outcome.requests)
            + QStringLiteral(" requests");
        std::cout << line.toStdString() << std::endl;
        // Failures are gathered instead of ending the loop, so one bad position does not hide the
        // results of those after it.
        if (outcome.failure.isEmpty())
            ++converged;
        else
            failures << line + QStringLiteral(": ") + outcome.failure;
    }
    std::cout << "[sweep] " << sweep.name << ": " << applicable << " runs, " << converged << " converged, "
              << failures.size() << " failed" << std::endl;
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

// The first seven kinds have no prefix and no limit, so each costs a clean run plus one run per
// request. The stream cuts are tied to the first stream A opens after arming and cost two runs
// each. The names become part of the test names and must be unique, with only letters, digits and
// underscores.
const SweepCase kSweepCases[] = {
    {"closed_unanswered", InjectedFault::closeUnanswered(), {}},
    {"answer_lost", InjectedFault::loseAnswer(), {}},
    {"time_out", InjectedFault::hold(), {}},
    {"status_500", InjectedFault::answer(500), {}},
    {"status_503_retry_after", InjectedFault::answer(503), {}},
    {"status_401", InjectedFault::answer(401), {}},
    {"status_429", InjectedFault::answer(429), {}},
    {"stream_cut_after_0_lines", InjectedFault::cutStream(0), "/sync/stream", 1},
    {"stream_cut_after_1_line", InjectedFault::cutStream(1), "/sync/stream", 1},
    {"stream_cut_after_2_lines", InjectedFault::cutStream(2), "/sync/stream", 1},
    {"stream_cut_after_3_lines", InjectedFault::cutStream(3), "/sync/stream", 1},
    {"stream_cut_after_5_lines", InjectedFault::cutStream(5), "/sync/stream", 1},
};

INSTANTIATE_TEST_SUITE_P(FaultKinds, FaultSweepTest, testing::ValuesIn(kSweepCases),
                         [](const testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

// A refused token whose refresh fails too: the session must survive and the run
// converge once the backend answers again.
class RefreshFaultTest : public FaultScenarioTest, public testing::WithParamInterface<SweepCase>
{
};

// Each refresh fault is tried twice, once with the download stream refused and once with the
// upload of tasks, since either side of the sync can be the one to find its token refused.
TEST_P(RefreshFaultTest, ARefusedTokenWhoseRefreshFailsStillConverges)
{
    ASSERT_TRUE(s_backend->isRunning()) << s_backend->output().toStdString();
    const SweepCase& refresh = GetParam();
    for (const QByteArray& refused : {QByteArray("/sync/stream"), QByteArray("/rest/v1/tasks")}) {
        const RunOutcome outcome = run([&](FaultProxy& proxy) {
            // Two refusals: the HTTP stack quietly resends a request refused once.
            proxy.setPlanner([refused, refresh, refusals = 0, refreshFailed = false](
                                 const ProxiedRequest& request) mutable -> std::optional<InjectedFault> {
                // The counters belong to the planner, which is made anew for each run, so both
                // start from zero. For the tasks target the plan is: 401, 401, then the chosen
                // fault on the next token request, and nothing more.
                if (refusals < 2 && request.target.startsWith(refused)) {
                    ++refusals;
                    return InjectedFault::answer(401);
                }
                // A token request that comes after only one refusal passes, and so does each one
                // after the failed refresh. That leaves A a way to get a new token and finish.
                if (refusals == 2 && !refreshFailed && request.target.startsWith("/auth/v1/token")) {
                    refreshFailed = true;
                    return refresh.fault;
                }
                return std::nullopt;
            });
        });
        std::cout << "[sweep] 401 on " << refused.toStdString() << ", refresh " << refresh.name << " ("
                  << outcome.faults << " faults): "
                  << (outcome.failure.isEmpty() ? "converged" : "FAILED") << " in " << outcome.elapsedMs << " ms"
                  << std::endl;
        EXPECT_TRUE(outcome.failure.isEmpty()) << refused.toStdString() << ": " << outcome.failure.toStdString();
    }
}

// B's stream breaks off after K lines, somewhere in the checkpoints that A's changes
// send it; the rest comes after B reconnects.
TEST_F(FaultScenarioTest, CutsOfTheOtherDevicesStreamConverge)
{
    // A runs without faults here, and only B's first stream is cut. The run itself then checks
    // that B caught up with the server.
    ASSERT_TRUE(s_backend->isRunning()) << s_backend->output().toStdString();
    int converged = 0;
    int cut = 0;
    QStringList failures;
    constexpr int kMaxLines = 24;
    // From 2 to 24 lines inclusive makes 23 runs, which is why the summary prints kMaxLines - 1.
    for (int lines = 2; lines <= kMaxLines; ++lines) {
        const RunOutcome outcome = run([](FaultProxy&) {}, [&](FaultProxy& proxyB) {
            proxyB.failNth(0, InjectedFault::cutStream(lines), "/sync/stream");
        });
        // A second stream shows that B had to reconnect. If the first one carried fewer lines than
        // the cut allows, B stays on it and the run is not counted as cut.
        cut += outcome.streamsB > 1 ? 1 : 0;
        if (outcome.failure.isEmpty())
            ++converged;
        else
            failures << QStringLiteral("cut after %1 lines: ").arg(lines) + outcome.failure;
    }
    std::cout << "[sweep] B's stream cut after 2.." << kMaxLines << " lines: " << kMaxLines - 1 << " runs (" << cut
              << " reached the cut), " << converged << " converged" << std::endl;
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

// On a loaded machine an impatient device's sign-in is now and then answered only
// after the device gave up on it; the runs above must not fail on their set-up for it.
TEST_F(FaultScenarioTest, AnImpatientDeviceSignsInPastAnAnswerTooLate)
{
    ASSERT_TRUE(s_backend->isRunning()) << s_backend->output().toStdString();
    const QString email = QStringLiteral("sign-in-%1@example.org").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    const QString userId = signUpPatiently(*s_backend, email);
    FaultProxy proxy(s_backend->port());
    SyncDevice device(impatientDeviceOptions(proxy.baseUrl()));
    // The account was made straight at the backend, so the first token request this proxy sees is
    // the device's own sign-in. Holding it makes the device run into its short time-out, and
    // signIn() has to get past that.
    proxy.failNth(0, InjectedFault::hold(), "/auth/v1/token");
    device.signIn(email);
    // Shows that the held answer really occurred; without it the sign-in would have had nothing to
    // overcome.
    EXPECT_EQ(proxy.faultsInjected(), 1);
    const std::optional<AuthSession> session = device.backend().auth().currentSession();
    // The session must exist before it is dereferenced, so this check ends the test where the ones
    // around it let it go on.
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->user.id, userId);
}

// RefreshFaultTest reads only the name and the fault, so the empty prefixes play no part. Five
// kinds on two refused targets make ten runs.
const SweepCase kRefreshFaults[] = {
    {"closed_unanswered", InjectedFault::closeUnanswered(), {}},
    {"time_out", InjectedFault::hold(), {}},
    {"status_500", InjectedFault::answer(500), {}},
    {"status_503_retry_after", InjectedFault::answer(503), {}},
    {"status_429", InjectedFault::answer(429), {}},
};

INSTANTIATE_TEST_SUITE_P(RefreshFaults, RefreshFaultTest, testing::ValuesIn(kRefreshFaults),
                         [](const testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace korvane::test
