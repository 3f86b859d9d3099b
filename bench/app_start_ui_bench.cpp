// The start as a person meets it: the app's own executable, started in a home of its
// own whose desktop credential store holds a signed-in session and whose account file
// holds 10,000 tasks, timed from exec to the frame with Today's rows and the sidebar's
// counts. Next to it, in turns, the reference: a bare Qt window listing the same
// 10,000 titles. Budget: the app within 2x the reference, in time to that frame and
// in resident memory 3 s after the start.
#include "app/start_report.h"
#include "database/korvane_database.h"
#include "database/open_korvane_connection.h"
#include "database/query_connection.h"
#include "database/sync/account_database_file.h"
#include "database/sync/sync_database.h"
#include "database/uuid.h"
#include "features/sync/domain/power_sync_schema.h"
#include "shared/backend/auth_session.h"
#include "shared/backend/backend_config.h"
#include "shared/backend/keychain_secret_store.h"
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
#include <optional>
#include <vector>

using namespace korvane;

namespace {

constexpr int kTasks = 10'000;
constexpr int kMarkerTimeoutMs = 60'000;
constexpr int kMemoryAfterMs = 3'000;
const QString kUserId = QStringLiteral("0b7c1e0e-5d2a-4c55-9a55-bench0000001");
// Nothing answers here: the start is measured without a server, as on a train.
const QString kBackendUrl = QStringLiteral("http://127.0.0.1:9");

QString folder(const QTemporaryDir& root, const char* name)
{
    const QString path = root.filePath(QString::fromLatin1(name));
    QDir().mkpath(path);
    return path;
}

// The home both programs start in: the XDG folders, the keyring with the stored
// session, and the account's file of 10,000 tasks, a tenth of them in the inbox and
// due dates around today.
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
        fillAccountFile();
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

    void fillAccountFile()
    {
        // Where the app looks for the account's file under this home.
        const QString signedOut = QDir(m_environment.value(QStringLiteral("XDG_DATA_HOME")))
                                      .filePath(QStringLiteral("Korvane/korvane/") + QFileInfo(korvaneDatabaseFile()).fileName());
        m_accountFile = accountDatabaseFile(signedOut, kUserId);
        QDir().mkpath(QFileInfo(m_accountFile).absolutePath());
        auto sync = SyncDatabase::open(m_accountFile, powerSyncSchema());
        QueryConnection connection(*sync);
        KorvaneDatabase db(connection);
        const QDate today = QDate::currentDate();
        QRandomGenerator random(7);
        db.transaction([&] {
            for (int p = 0; p < 20; ++p) {
                ProjectsCompanion project = ProjectsCompanion::insert(QStringLiteral("project-%1").arg(p),
                                                                      QStringLiteral("Проект %1").arg(p));
                project.isFavorite = p < 3;
                db.insert(db.projects(), project);
            }
            for (int i = 0; i < kTasks; ++i) {
                TasksCompanion task = TasksCompanion::insert(newUuid(), QStringLiteral("Задача номер %1").arg(i));
                if (i % 10 != 0)
                    task.projectId = QStringLiteral("project-%1").arg(i % 20);
                if (random.bounded(3) != 0)
                    task.dueDate = QDateTime(today.addDays(random.bounded(-30, 60)), QTime(0, 0));
                task.userId = kUserId;
                task.assigneeUserId = kUserId;
                db.insert(db.tasks(), task);
            }
        });
        // As synced: nothing waits to be uploaded.
        sync->complete(*sync->nextCrudBatch(1'000'000));
    }

    QTemporaryDir m_root;
    QProcessEnvironment m_environment;
    std::optional<bench::PrivateKeyring> m_keyring;
    QString m_accountFile;
    QString m_error;
};

StartHome& startHome()
{
    return bench::sharedFixture<StartHome>();
}

// One start of a program of the home; ended when it goes out of scope.
class Start
{
public:
    Start(const QString& program, const QStringList& arguments)
    {
        QProcessEnvironment environment = startHome().environment();
        environment.insert(QString::fromLatin1(StartReport::kVariable), QStringLiteral("1"));
        m_process.setProcessEnvironment(environment);
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_clock.start();
        m_process.start(program, arguments);
    }

    ~Start()
    {
        m_process.kill();
        m_process.waitForFinished(10'000);
    }

    // Milliseconds from exec to the line of the painted data; none when it never came.
    std::optional<double> waitForData()
    {
        QByteArray output;
        while (!output.contains(StartReport::kLine)) {
            const int left = kMarkerTimeoutMs - int(m_clock.elapsed());
            if (left <= 0 || !m_process.waitForReadyRead(left))
                return std::nullopt;
            output += m_process.readAllStandardOutput();
        }
        return double(m_clock.nsecsElapsed()) / 1e6;
    }

    // Resident memory in MiB once `afterMs` have passed since exec.
    double residentMiBAfter(int afterMs)
    {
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
    QProcess m_process;
    QElapsedTimer m_clock;
};

Start startApp()
{
    return Start(QStringLiteral(KORVANE_APP_PATH), {});
}

Start startBareList()
{
    return Start(QStringLiteral(KORVANE_BARE_LIST_PATH), {startHome().accountFile()});
}

bool homeReady(benchmark::State& state)
{
    if (!startHome().error().isEmpty()) {
        state.SkipWithError(startHome().error().toStdString().c_str());
        return false;
    }
    return true;
}

// The app and the reference in turns, each from exec to its rows painted.
void BM_AppStartToTodaysRowsVsBareList(benchmark::State& state)
{
    if (!homeReady(state))
        return;
    // The first start of a home makes the device's files; the next ones are the usual start.
    if (!startApp().waitForData()) {
        state.SkipWithError("the app never painted its data");
        return;
    }
    std::vector<double> app;
    std::vector<double> list;

    for (auto _ : state) {
        // Who goes first changes every turn, so neither always finds a warmer machine.
        const bool appFirst = app.size() % 2 == 0;
        std::optional<double> appMs;
        std::optional<double> listMs;
        if (appFirst)
            appMs = startApp().waitForData();
        listMs = startBareList().waitForData();
        if (!appFirst)
            appMs = startApp().waitForData();
        if (!appMs || !listMs) {
            state.SkipWithError(appMs ? "the bare list never painted" : "the app never painted its data");
            return;
        }
        app.push_back(*appMs);
        list.push_back(*listMs);
        state.SetIterationTime(*appMs / 1000.0);
    }
    state.counters["app_ms"] = bench::median(app);
    state.counters["bare_list_ms"] = bench::median(list);
    state.counters["ratio"] = bench::median(app) / bench::median(list);
}
BENCHMARK(BM_AppStartToTodaysRowsVsBareList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

// Resident memory 3 s after exec, the app's next to the reference's.
void BM_ResidentMemoryThreeSecondsAfterStart(benchmark::State& state)
{
    if (!homeReady(state))
        return;
    double app = 0;
    double list = 0;
    for (auto _ : state) {
        app = startApp().residentMiBAfter(kMemoryAfterMs);
        list = startBareList().residentMiBAfter(kMemoryAfterMs);
    }
    if (app == 0 || list == 0) {
        state.SkipWithError("a program ended before its memory was read");
        return;
    }
    state.counters["app_mib"] = app;
    state.counters["bare_list_mib"] = list;
    state.counters["ratio"] = app / list;
}
BENCHMARK(BM_ResidentMemoryThreeSecondsAfterStart)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
