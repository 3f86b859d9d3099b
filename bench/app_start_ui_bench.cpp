// The start as a person meets it: the app's own executable, started in a home of its
// own whose desktop credential store holds a signed-in session and whose account file
// holds the account of 1,000, 10,000 or 100,000 tasks (support/bench_account.h),
// timed from exec to the frame with Today's rows and the sidebar's counts. Next to it,
// in turns, the reference: a bare Qt window listing the same titles. Budget: the app
// within 2x the reference at every size, in time to that frame and in resident
// memory 3 s and 10 s after the start; and at most 1 KB per task above the smallest
// account (the growth of the app's memory from 1,000 tasks on, per task added).
// The size curves are printed at the end.
#include "app/start_report.h"
#include "database/korvane_database.h"
#include "database/open_korvane_connection.h"
#include "database/query_connection.h"
#include "database/sync/account_database_file.h"
#include "database/sync/sync_database.h"
#include "database/uuid.h"
#include "features/settings/application/settings_repository.h"
#include "features/sync/domain/power_sync_schema.h"
#include "features/tasks/application/auto_archive_service.h"
#include "shared/backend/auth_session.h"
#include "shared/backend/backend_config.h"
#include "shared/backend/keychain_secret_store.h"
#include "support/bench_account.h"
#include "support/bench_budget.h"
#include "support/private_keyring.h"
#include "support/shared_fixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

using namespace korvane;

namespace {

constexpr int kMarkerTimeoutMs = 60'000;
constexpr int kEarlyMemoryAfterMs = 3'000;
constexpr int kLateMemoryAfterMs = 10'000;
constexpr double kMemoryBudgetKiBPerTask = 1.0;
// The ratio to the bare list is budgeted up to this size, a ceiling above it.
constexpr int kBareListMemoryBudgetUpTo = 10'000;
constexpr double kLargeAccountMemoryCeilingMiB = 200.0;
const QString kUserId = bench::BenchAccount::userId();
// Nothing answers here: the start is measured without a server, as on a train.
const QString kBackendUrl = QStringLiteral("http://127.0.0.1:9");

QString folder(const QTemporaryDir& root, const char* name)
{
    const QString path = root.filePath(QString::fromLatin1(name));
    QDir().mkpath(path);
    return path;
}

// The account as the app leaves it on a day it has already run: its archiving pass
// (at most one every few hours) done and uploaded. The account's tasks finished up to
// two months ago; the first start after it was written would archive those finished
// over a month ago (thousands of tasks, all of them read into memory again), which
// the start of any later day does not.
void archiveAsTheAppDidToday(const QString& file)
{
    auto sync = SyncDatabase::open(file, powerSyncSchema());
    QueryConnection connection(*sync);
    KorvaneDatabase db(connection);
    SettingsRepository settings(db);
    AutoArchiveService(db.taskDao(), settings, nullptr).runIfDue();
    while (const std::optional<CrudBatch> batch = sync->nextCrudBatch(1'000'000))
        sync->complete(*batch);
}

// The home both programs start in: the XDG folders, the keyring with the stored
// session, and the account's file (useAccount).
class StartHome
{
public:
    StartHome()
    {
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("HOME"), m_root.path());
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), folder(m_root, "data"));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder(m_root, "config"));
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder(m_root, "cache"));
        const QString runtime = folder(m_root, "runtime");
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_environment.insert(QStringLiteral("KORVANE_BACKEND_URL"), kBackendUrl);
        if (!m_environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
            m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_keyring.emplace(m_environment);
        if (!m_keyring->isRunning()) {
            m_error = m_keyring->error();
            return;
        }
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_keyring->address());
        storeSession();
        // Where the app looks for the account's file under this home.
        const QString signedOut = QDir(m_environment.value(QStringLiteral("XDG_DATA_HOME")))
                                      .filePath(QStringLiteral("Korvane/korvane/") + QFileInfo(korvaneDatabaseFile()).fileName());
        m_accountFile = accountDatabaseFile(signedOut, kUserId);
    }

    ~StartHome()
    {
        // The session was written through the app's credential store, which talks to
        // the keyring from a thread of its own over GLib's shared session bus
        // connection: that connection ends the process (SIGTERM) once the bus goes
        // away, as this home's does now, after the run.
        std::signal(SIGTERM, SIG_IGN);
    }

    // Puts the account of `tasks` tasks in the account's file, unless it is there already.
    void useAccount(int tasks)
    {
        if (m_accountTasks == tasks)
            return;
        bench::copyBenchAccount(tasks, m_accountFile);
        archiveAsTheAppDidToday(m_accountFile);
        m_accountTasks = tasks;
    }

    const QString& error() const { return m_error; }
    const QProcessEnvironment& environment() const { return m_environment; }
    const QString& accountFile() const { return m_accountFile; }

private:
    // The session as the app keeps it, written into the keyring the way the app writes it.
    void storeSession()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_keyring->address().toUtf8());
        qputenv("KORVANE_BACKEND_URL", kBackendUrl.toUtf8());
        AuthSession session;
        session.accessToken = QStringLiteral("bench-access-token");
        session.refreshToken = QStringLiteral("bench-refresh-token");
        session.expiresIn = 3600 * 24 * 365;
        session.expiresAt = QDateTime::currentSecsSinceEpoch() + session.expiresIn;
        session.user = BackendUser::fromJson(
            QJsonObject{{QStringLiteral("id"), kUserId}, {QStringLiteral("email"), QStringLiteral("bench@example.ru")}});
        const QString text = QString::fromUtf8(QJsonDocument(session.toJson()).toJson(QJsonDocument::Compact));
        KeychainSecretStore store;
        try {
            QCoro::waitFor(store.write(BackendConfig::fromBuildAndEnvironment().sessionStorageKey(), text));
        } catch (const std::exception& error) {
            m_error = QStringLiteral("the session was not stored: ") + QString::fromUtf8(error.what());
        }
    }

    QTemporaryDir m_root;
    QProcessEnvironment m_environment;
    std::optional<bench::PrivateKeyring> m_keyring;
    QString m_accountFile;
    int m_accountTasks = -1;
    QString m_error;
};

StartHome& startHome()
{
    return bench::sharedFixture<StartHome>();
}

// A profiler the app is started under, from KORVANE_BENCH_APP_WRAPPER (for instance
// "heaptrack -o /tmp/start"): its words, then the app's path. Its figures then say
// nothing; the profile is what is wanted.
QStringList appWrapper()
{
    return qEnvironmentVariable("KORVANE_BENCH_APP_WRAPPER").split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// One start of a program of the home, heading a process group of its own (so that a
// wrapper ends with it); ended when it goes out of scope.
class Start
{
public:
    Start(const QString& program, const QStringList& arguments, const QStringList& wrapper = {})
    {
        QProcessEnvironment environment = startHome().environment();
        environment.insert(QString::fromLatin1(StartReport::kVariable), QStringLiteral("1"));
        m_process.setProcessEnvironment(environment);
        m_wrapped = !wrapper.isEmpty();
        // A profiler's messages are wanted; the app's own are not.
        if (m_wrapped)
            m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        else
            m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.setChildProcessModifier([] { ::setsid(); });
        m_program = QFileInfo(program).canonicalFilePath();
        m_clock.start();
        if (m_wrapped)
            m_process.start(wrapper.first(), wrapper.mid(1) + QStringList{program} + arguments);
        else
            m_process.start(program, arguments);
    }

    ~Start()
    {
        const qint64 group = m_process.processId();
        if (group <= 0)
            return;
        // A profiler writes out its data once the app under it has ended by a signal.
        if (m_wrapped) {
            for (const qint64 child : childrenOf(group)) {
                if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(child)).symLinkTarget() == m_program)
                    ::kill(pid_t(child), SIGTERM);
            }
            if (m_process.waitForFinished(300'000))
                return;
        }
        ::kill(-pid_t(group), SIGKILL);
        m_process.waitForFinished(10'000);
    }

    // Milliseconds from exec to the line of the painted data; none when it never came.
    std::optional<double> waitForData()
    {
        QByteArray output;
        const int timeoutMs = m_wrapped ? 20 * kMarkerTimeoutMs : kMarkerTimeoutMs;
        while (!output.contains(StartReport::kLine)) {
            const int left = timeoutMs - int(m_clock.elapsed());
            if (left <= 0 || !m_process.waitForReadyRead(left))
                return std::nullopt;
            output += m_process.readAllStandardOutput();
        }
        return double(m_clock.nsecsElapsed()) / 1e6;
    }

    // Resident memory in MiB once `afterMs` have passed since exec. Under a profiler,
    // which slows the app many times, `afterMs` counts from its first painted data.
    double residentMiBAfter(int afterMs)
    {
        if (m_wrapped && !m_painted) {
            m_painted = waitForData().has_value();
            m_clock.restart();
        }
        const qint64 left = afterMs - m_clock.elapsed();
        if (left > 0)
            QThread::msleep(quint64(left));
        QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
        return 0;
    }

private:
    // The processes whose parent is `parent`, from /proc.
    static QList<qint64> childrenOf(qint64 parent)
    {
        QList<qint64> children;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            // pid (name) state ppid ...: the name may hold spaces, so read after its ')'.
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields.at(1).toLongLong() == parent)
                children << entry.toLongLong();
        }
        return children;
    }

    QProcess m_process;
    QElapsedTimer m_clock;
    bool m_wrapped = false;
    bool m_painted = false;
    QString m_program;
};

Start startApp()
{
    return Start(QStringLiteral(KORVANE_APP_PATH), {}, appWrapper());
}

// Another build of the app started in the same turns, from KORVANE_BENCH_COMPARE_APP
// (for instance the tree before a change, built elsewhere): on a loaded machine two
// builds compare only within one run.
QString comparedApp()
{
    return qEnvironmentVariable("KORVANE_BENCH_COMPARE_APP");
}

Start startComparedApp()
{
    return Start(comparedApp(), {}, appWrapper());
}

Start startBareList()
{
    return Start(QStringLiteral(KORVANE_BARE_LIST_PATH), {startHome().accountFile()});
}

// The home ready with the account of the case's size.
bool homeReady(benchmark::State& state)
{
    if (!startHome().error().isEmpty()) {
        state.SkipWithError(startHome().error().toStdString().c_str());
        return false;
    }
    startHome().useAccount(int(state.range(0)));
    return true;
}

// The app and the reference in turns, each from exec to its rows painted.
void BM_AppStartToTodaysRowsVsBareList(benchmark::State& state)
{
    if (!homeReady(state))
        return;
    // The first start over a file makes the device's files; the next ones are the usual start.
    if (!startApp().waitForData()) {
        state.SkipWithError("the app never painted its data");
        return;
    }
    const bool comparing = !comparedApp().isEmpty();
    if (comparing && !startComparedApp().waitForData()) {
        state.SkipWithError("the compared app never painted its data");
        return;
    }
    std::vector<double> app;
    std::vector<double> list;
    std::vector<double> compared;

    for (auto _ : state) {
        // Who goes first changes every turn, so none always finds a warmer machine.
        std::vector<std::function<Start()>> programs{startApp, startBareList};
        if (comparing)
            programs.push_back(startComparedApp);
        std::rotate(programs.begin(), programs.begin() + long(app.size() % programs.size()), programs.end());
        std::vector<std::optional<double>> times;
        for (const auto& start : programs)
            times.push_back(start().waitForData());
        std::rotate(times.rbegin(), times.rbegin() + long(app.size() % programs.size()), times.rend());
        if (std::find(times.begin(), times.end(), std::nullopt) != times.end()) {
            state.SkipWithError(!times[0] ? "the app never painted its data" : "a reference never painted");
            return;
        }
        app.push_back(*times[0]);
        list.push_back(*times[1]);
        if (comparing)
            compared.push_back(*times[2]);
        state.SetIterationTime(*times[0] / 1000.0);
    }
    state.counters["ratio"] = bench::median(app) / bench::median(list);
    if (comparing) {
        state.counters["compared_ms"] = bench::median(compared);
        state.counters["compared_ratio"] = bench::median(compared) / bench::median(list);
    }
    bench::reportSizePoint(state, bench::SizePoint{"start, exec to Today's rows painted", int(state.range(0)),
                                                   bench::median(app), "ms", bench::median(list), "bare_list", 2.0});
}

// The app's resident memory 10 s after the start at the smallest size, for the growth per task.
std::optional<double>& smallestAccountMemory()
{
    static std::optional<double> mib;
    return mib;
}

// Resident memory 3 s and 10 s after exec, the app's next to the reference's (both
// running at once: what is read is what they hold once started).
void BM_ResidentMemoryAfterStart(benchmark::State& state)
{
    if (!homeReady(state))
        return;
    const int size = int(state.range(0));
    double appEarly = 0, listEarly = 0, appLate = 0, listLate = 0;
    for (auto _ : state) {
        Start app = startApp();
        Start list = startBareList();
        appEarly = app.residentMiBAfter(kEarlyMemoryAfterMs);
        listEarly = list.residentMiBAfter(kEarlyMemoryAfterMs);
        appLate = app.residentMiBAfter(kLateMemoryAfterMs);
        listLate = list.residentMiBAfter(kLateMemoryAfterMs);
    }
    if (appLate == 0 || listLate == 0) {
        state.SkipWithError("a program ended before its memory was read");
        return;
    }
    state.counters["ratio_10s"] = appLate / listLate;
    if (size <= kBareListMemoryBudgetUpTo) {
        bench::reportSizePoint(state, bench::SizePoint{"resident memory 3 s after start", size, appEarly, "MiB",
                                                       listEarly, "bare_list", 2.0});
        bench::reportSizePoint(state, bench::SizePoint{"resident memory 10 s after start", size, appLate, "MiB",
                                                       listLate, "bare_list", 2.0});
    } else {
        // Above 10k tasks the rows themselves outweigh the bare list's few megabytes:
        // the budget there is a ceiling, and the growth per task below.
        bench::reportSizePoint(state, bench::SizePoint{"resident memory 10 s after start, large accounts", size,
                                                       appLate, "MiB", kLargeAccountMemoryCeilingMiB, "ceiling", 1.0});
    }
    if (!smallestAccountMemory() || size == bench::accountSizes().front()) {
        smallestAccountMemory() = appLate;
        return;
    }
    const double kibPerTask = (appLate - *smallestAccountMemory()) * 1024.0 / double(size - bench::accountSizes().front());
    bench::reportSizePoint(state, bench::SizePoint{"memory per task above the smallest account, 10 s", size, kibPerTask,
                                                   "KiB", kMemoryBudgetKiBPerTask, "budget", 1.0});
}

BENCHMARK(BM_AppStartToTodaysRowsVsBareList)
    ->Apply(bench::accountSizeArgs)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);
BENCHMARK(BM_ResidentMemoryAfterStart)->Apply(bench::accountSizeArgs)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

} // namespace
