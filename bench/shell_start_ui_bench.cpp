// Cold start of the main window on a file of 10,000 tasks: as a whole process until
// the shell has drawn its counts and projects, next to a process that shows the
// file's 10,000 task titles in a bare list view (their ratio is the figure to
// watch); also in-process to the first painted frame, and a bare empty window.
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "database/uuid.h"
#include "features/navigation/application/app_router.h"
#include "features/sync/domain/power_sync_schema.h"
#include "database/database_providers.h"
#include "shared/theme/app_theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace korvane;

namespace {

constexpr int kTasks = 10'000;
// The same id is owner and assignee of the tasks and the signed-in user of the in-process start,
// so the tasks belong to whoever the shell opens for.
const QString kUserId = QStringLiteral("bench-user");

// The file, filled once: a tenth of the tasks in the inbox, due dates around today.
class StartFile
{
public:
    StartFile()
    {
        auto sync = SyncDatabase::open(path(), powerSyncSchema());
        QueryConnection connection(*sync);
        KorvaneDatabase db(connection);
        const QDate today = QDate::currentDate();
        // The seed is fixed, so the spread of due dates around today repeats from run to run; the
        // task ids come anew from newUuid().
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
                // Multiples of ten stay without a project, which makes 1,000 inbox tasks. The rest
                // go by i % 20, where 0 and 10 come up only for multiples of ten, so project-0 and
                // project-10 stay empty and the other eighteen get 500 tasks each.
                if (i % 10 != 0)
                    task.projectId = QStringLiteral("project-%1").arg(i % 20);
                // Two tasks in three get a date. The upper bound is exclusive, so dates run from
                // 30 days before today to 59 days after it.
                if (random.bounded(3) != 0)
                    task.dueDate = QDateTime(today.addDays(random.bounded(-30, 60)), QTime(0, 0));
                task.userId = kUserId;
                task.assigneeUserId = kUserId;
                db.insert(db.tasks(), task);
            }
        });
        // Completing the batch marks the inserts as uploaded. The limit lies far above the 10,020
        // rows written, so that one batch can take them all.
        sync->complete(*sync->nextCrudBatch(1'000'000));
    }

    QString path() const { return m_dir.filePath(QStringLiteral("start.sqlite")); }

private:
    QTemporaryDir m_dir;
};

// Built on the first call and kept until the process ends, when its temporary folder is removed.
// The benchmarks call it before their timed loop, which keeps the filling out of the figures.
StartFile& startFile()
{
    static StartFile file;
    return file;
}

// The signal has to come after this call: one emitted earlier is missed, and the loop has no
// timeout of its own.
void waitFor(QObject* sender, const char* signal)
{
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, SLOT(quit()));
    loop.exec();
}

void BM_ShellFirstFrameOnToday(benchmark::State& state)
{
    const QString path = startFile().path();
    applyAppTheme(AppBrightness::Dark, std::nullopt);
    for (auto _ : state) {
        auto sync = SyncDatabase::open(path, powerSyncSchema());
        auto connection = std::make_unique<QueryConnection>(*sync);
        auto database = std::make_unique<KorvaneDatabase>(*connection);
        database->connection();
        ProviderScope scope;
        scope.overrideWithValue(databaseProvider, database.get());
        FixedAuthGateway auth;
        auth.setUser(SignedInUser{kUserId, QStringLiteral("bench@example.ru")});
        auto app = std::make_unique<KorvaneApp>(scope, auth, nullptr);
        app->window().show();
        waitFor(&app->window(), SIGNAL(firstFramePainted()));
        state.PauseTiming();
        if (app->router().location() != QStringLiteral("/today"))
            state.SkipWithError("the window did not open on /today");
        // Taken down with the clock stopped, users before what they use. No event loop runs at
        // this point, so objects left to deleteLater() are deleted by hand while the database
        // still exists.
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        database.reset();
        connection.reset();
        sync.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShellFirstFrameOnToday)->Unit(benchmark::kMillisecond)->UseRealTime();

// Signals once the window it watches has been painted.
class PaintWatch : public QObject
{
    Q_OBJECT

public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An event filter runs before the window handles the event, so the signal is put off to a
        // later turn of the event loop, once the paint is over.
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, &PaintWatch::painted);
        return QObject::eventFilter(watched, event);
    }

Q_SIGNALS:
    void painted();
};

void BM_BareWindowFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        auto window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        PaintWatch watch;
        window->installEventFilter(&watch);
        window->show();
        waitFor(&watch, SIGNAL(painted()));
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareWindowFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs the start probe next to this benchmark and times it from launch to exit.
void runProbe(benchmark::State& state, const QStringList& arguments)
{
    const QString probe = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("korvane_start_probe"));
    for (auto _ : state) {
        QProcess process;
        process.start(probe, arguments);
        // waitForFinished() returns false after 30 seconds and also when the program could not be
        // started, so a missing probe ends the benchmark with an error instead of a very short
        // time.
        if (!process.waitForFinished(30'000) || process.exitCode() != 0) {
            state.SkipWithError("the start probe failed");
            return;
        }
    }
}

void BM_ProcessShellDataDrawn(benchmark::State& state)
{
    runProbe(state, {QStringLiteral("shell"), startFile().path()});
}
// Real time is needed because the probe works in another process, whose CPU time is not part of
// this thread's.
BENCHMARK(BM_ProcessShellDataDrawn)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ProcessBareTenThousandRowList(benchmark::State& state)
{
    runProbe(state, {QStringLiteral("list"), startFile().path()});
}
BENCHMARK(BM_ProcessBareTenThousandRowList)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ProcessBareWindowFirstFrame(benchmark::State& state)
{
    runProbe(state, {QStringLiteral("bare")});
}
BENCHMARK(BM_ProcessBareWindowFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

#include "shell_start_ui_bench.moc"
