// The task editor's two hot paths.
//
// Opening the panel of a task with 20 subtasks and 50 comments, from the call that
// opens it to its first painted frame (budget: two frames, 33 ms): the dialog and the
// panel built (build_ms), the turns of the event loop until both lists hold their
// subtasks and comments (load_ms; the rows and tiles the first screen reaches are made
// with them, the rest follow in later turns, below the fold, untimed), and the grab of
// the window (paint_ms). The grab must show no gap: the rows and tiles made reach the
// bottom of the column's viewport (`first_rows`, `first_tiles`: how many were made).
// In turns with it, the reference: a plain QDialog of the same size showing as many
// plain labels (the title, the 20 subtasks, 8 comments), shown and grabbed; `ratio` is
// the panel's median over the reference's, which a shared machine moves far less than
// the milliseconds.
//
// One keystroke in the quick-add line with its parse, painting and chips (budget: 2 ms).
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "features/auth/application/current_user.h"
#include "features/quick_add/presentation/quick_add_dialog.h"
#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/sync/domain/power_sync_schema.h"
#include "features/tasks/presentation/task_check_list.h"
#include "features/tasks/presentation/task_comments.h"
#include "features/tasks/presentation/task_detail_dialog.h"
#include "features/tasks/presentation/open_task_edit_session.h"
#include "features/tasks/presentation/task_detail_panel.h"
#include "features/tasks/presentation/task_check_item_row.h"
#include "database/database_providers.h"
#include "shared/providers/provider_scope.h"
#include "shared/theme/app_motion.h"
#include "shared/theme/app_theme.h"
#include "shared/widgets/overlay_registry.h"
#include "support/bench_budget.h"
#include "support/bench_database_file.h"
#include "support/shared_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace korvane;

namespace {

class EditorFixture
{
public:
    EditorFixture()
    {
        applyAppTheme(AppBrightness::Dark, std::nullopt);
        AppMotion::setReducedOverride(true);
        setCurrentUserId(QStringLiteral("u-0"));
        m_db.transaction([this] {
            m_db.insert(m_db.projects(), ProjectsCompanion::insert(QStringLiteral("p"), QStringLiteral("Работа")));
            TasksCompanion task = TasksCompanion::insert(QStringLiteral("t"), QStringLiteral("Подготовить квартальный отчёт"));
            task.projectId = QStringLiteral("p");
            task.note = QStringLiteral("Свести выручку по регионам");
            task.dueDate = QDateTime(QDate::currentDate().addDays(1), QTime(10, 30));
            m_db.insert(m_db.tasks(), task);
            for (int i = 0; i < 20; ++i) {
                m_subtaskTitles << QStringLiteral("Подзадача номер %1").arg(i);
                TaskCheckItemsCompanion item = TaskCheckItemsCompanion::insert(QStringLiteral("c%1").arg(i), QStringLiteral("t"),
                                                                               m_subtaskTitles.last());
                item.sortOrder = qint64(i);
                item.isCompleted = i % 3 == 0;
                if (i % 4 == 0)
                    item.dueDate = QDateTime(QDate::currentDate().addDays(i / 4), QTime(0, 0));
                m_db.insert(m_db.taskCheckItems(), item);
            }
            for (int u = 0; u < 5; ++u) {
                ProfilesCompanion profile = ProfilesCompanion::insert(QStringLiteral("u-%1").arg(u));
                profile.displayName = QStringLiteral("Участник %1").arg(u);
                m_db.insert(m_db.profiles(), profile);
            }
            for (int i = 0; i < 50; ++i) {
                m_commentBodies << QStringLiteral("Комментарий %1: цифры за квартал сверены, жду подтверждения от бухгалтерии.").arg(i);
                TaskCommentsCompanion comment = TaskCommentsCompanion::insert(QStringLiteral("m%1").arg(i), QStringLiteral("t"),
                                                                              m_commentBodies.last());
                comment.userId = QStringLiteral("u-%1").arg(i % 5);
                comment.projectId = QStringLiteral("p");
                comment.createdAt = QDateTime::currentDateTime().addSecs(-3600 * (50 - i));
                m_db.insert(m_db.taskComments(), comment);
            }
        });
        m_scope.overrideWithValue(databaseProvider, &m_db);
        m_window.resize(1280, 800);
        m_window.show();
        QCoreApplication::processEvents();
    }

    ProviderScope& scope() { return m_scope; }
    QWidget& window() { return m_window; }
    TaskEntry task() { return *m_db.selectOne(m_db.tasks(), QStringLiteral("WHERE id = ?1"), {QStringLiteral("t")}); }
    const QStringList& subtaskTitles() const { return m_subtaskTitles; }
    const QStringList& commentBodies() const { return m_commentBodies; }

private:
    bench::BenchDatabaseFile m_file;
    KorvaneDatabase& m_db = m_file.db();
    ProviderScope m_scope;
    QWidget m_window;
    QStringList m_subtaskTitles;
    QStringList m_commentBodies;
};

EditorFixture& fixture()
{
    return bench::sharedFixture<EditorFixture>();
}

// The comments the reference shows.
constexpr int kFirstComments = 8;
// Two frames.
constexpr double kPanelBudgetMs = 33.0;

// The reference's first frame, in ms: a plain dialog of the panel's dialog size with
// a plain label for the title, each subtask and each of the first comments.
double plainDialogToFirstFrameMs(EditorFixture& f, const QSize& size)
{
    const QString title = f.task().title;
    QElapsedTimer clock;
    clock.start();
    QDialog dialog(&f.window());
    dialog.resize(size);
    auto* column = new QVBoxLayout(&dialog);
    column->addWidget(new QLabel(title, &dialog));
    for (const QString& title : f.subtaskTitles())
        column->addWidget(new QLabel(title, &dialog));
    for (const QString& body : f.commentBodies().mid(0, kFirstComments)) {
        auto* comment = new QLabel(body, &dialog);
        comment->setWordWrap(true);
        column->addWidget(comment);
    }
    column->addStretch();
    dialog.show();
    benchmark::DoNotOptimize(dialog.grab());
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    dialog.hide();
    return ms;
}

// The comment tiles a list has made.
QList<QWidget*> commentTiles(const TaskCommentList& list)
{
    QList<QWidget*> tiles;
    for (QWidget* child : list.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->objectName().startsWith(QStringLiteral("comment:")))
            tiles.append(child);
    }
    return tiles;
}

// How many of a list's widgets, once all are made, stand in the scroll area that
// shows the list (its first screen, unscrolled).
int inView(QWidget* list, const QList<QWidget*>& widgets)
{
    QScrollArea* scroll = nullptr;
    for (QWidget* up = list->parentWidget(); up && !scroll; up = up->parentWidget())
        scroll = qobject_cast<QScrollArea*>(up);
    QWidget* viewport = scroll->viewport();
    return int(std::count_if(widgets.begin(), widgets.end(), [viewport](QWidget* widget) {
        return widget->isVisible() && widget->mapTo(viewport, QPoint(0, 0)).y() < viewport->height();
    }));
}

// The size showTaskDetailPanel gives its dialog in the fixture's window.
QSize panelDialogSize(const QWidget& window)
{
    return {std::min(TaskDetailPanel::kMaxWidth, window.width() - 48),
            std::min(window.height() - 48, int(window.height() * 0.85) - 12)};
}

void BM_PlainDialogOfPanelSizeToFirstFrame(benchmark::State& state)
{
    EditorFixture& f = fixture();
    std::vector<double> plain;
    for (auto _ : state) {
        plain.push_back(plainDialogToFirstFrameMs(f, panelDialogSize(f.window())));
        state.SetIterationTime(plain.back() / 1000.0);
        QCoreApplication::processEvents();
    }
    state.counters["ms"] = bench::median(plain);
}
BENCHMARK(BM_PlainDialogOfPanelSizeToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

void BM_OpenTaskPanelToFirstFrame(benchmark::State& state)
{
    EditorFixture& f = fixture();
    const TaskEntry task = f.task();
    qint64 build = 0, load = 0, paint = 0;
    int firstRows = 0, firstTiles = 0;
    std::vector<double> panelMs;
    std::vector<double> plainMs;
    for (auto _ : state) {
        // The reference goes first every other turn, so neither always finds a warmer machine.
        const bool plainFirst = panelMs.size() % 2 == 1;
        if (plainFirst)
            plainMs.push_back(plainDialogToFirstFrameMs(f, panelDialogSize(f.window())));
        QElapsedTimer clock;
        clock.start();
        showTaskDetailPanel(&f.window(), f.scope(), task);
        auto* panel = f.window().findChild<TaskDetailPanel*>();
        const qint64 built = clock.nsecsElapsed();
        // The live lists may answer on the next turns of the loop; the first frame counts
        // once both hold their rows (the rows and tiles below the fold follow later).
        auto* subtasks = panel->findChild<TaskCheckList*>();
        auto* comments = panel->findChild<TaskCommentList*>();
        while (subtasks->rowCount() < 20 || comments->commentCount() < 50)
            QCoreApplication::processEvents();
        const qint64 loaded = clock.nsecsElapsed();
        benchmark::DoNotOptimize(f.window().grab());
        const qint64 painted = clock.nsecsElapsed();
        const int madeRows = subtasks->madeRowCount();
        const int madeTiles = comments->tileCount();
        firstRows += madeRows;
        firstTiles += madeTiles;
        build += built;
        load += loaded - built;
        paint += painted - loaded;
        panelMs.push_back(double(painted) / 1e6);
        state.SetIterationTime(double(painted) / 1e9);
        while (comments->tileCount() < 50 || subtasks->madeRowCount() < 20)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // The frame showed every row and tile that stands in view once all are made.
        const QList<TaskCheckItemRow*> rows = subtasks->findChildren<TaskCheckItemRow*>();
        if (madeRows < inView(subtasks, {rows.begin(), rows.end()}) || madeTiles < inView(comments, commentTiles(*comments))) {
            state.SkipWithError("the first frame lacked a row or a tile it shows");
            break;
        }
        OverlayRegistry::instance().closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (!plainFirst)
            plainMs.push_back(plainDialogToFirstFrameMs(f, panelDialogSize(f.window())));
    }
    const double iterations = double(state.iterations());
    state.counters["build_ms"] = double(build) / 1e6 / iterations;
    state.counters["load_ms"] = double(load) / 1e6 / iterations;
    state.counters["paint_ms"] = double(paint) / 1e6 / iterations;
    state.counters["first_rows"] = double(firstRows) / iterations;
    state.counters["first_tiles"] = double(firstTiles) / iterations;
    state.counters["plain_ms"] = bench::median(plainMs);
    state.counters["ratio"] = bench::median(panelMs) / bench::median(plainMs);
    state.counters["ms"] = bench::median(panelMs);
    state.counters["budget_ms"] = kPanelBudgetMs;
    state.counters["x_budget"] = bench::median(panelMs) / kPanelBudgetMs;
    std::printf("task panel to its first frame: %.1f ms, budget %.0f ms (x%.2f), %.2fx the plain dialog of its size\n",
                bench::median(panelMs), kPanelBudgetMs, bench::median(panelMs) / kPanelBudgetMs,
                bench::median(panelMs) / bench::median(plainMs));
}
BENCHMARK(BM_OpenTaskPanelToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

// The panel alone, without the dialog around it: building it, then showing it.
void BM_PanelParts(benchmark::State& state)
{
    EditorFixture& f = fixture();
    const TaskEntry task = f.task();
    qint64 construct = 0, show = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto* panel = new TaskDetailPanel(f.scope(), openTaskEditSession(f.scope(), task), {}, {}, &f.window());
        panel->resize(980, 700);
        construct += clock.nsecsElapsed();
        clock.restart();
        panel->show();
        QCoreApplication::sendPostedEvents();
        show += clock.nsecsElapsed();
        state.PauseTiming();
        delete panel;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["construct_ms"] = double(construct) / 1e6 / double(state.iterations());
    state.counters["show_ms"] = double(show) / 1e6 / double(state.iterations());
}
BENCHMARK(BM_PanelParts)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_QuickAddKeystroke(benchmark::State& state)
{
    EditorFixture& f = fixture();
    QuickAddDialogContent form(f.scope(), {}, [] {}, &f.window());
    form.show();
    QCoreApplication::processEvents();
    const QString line = QStringLiteral("Купить билеты в театр завтра 19:00 p1 #Дом каждую неделю @досуг");
    int at = 0;
    for (auto _ : state) {
        if (at == line.size()) {
            state.PauseTiming();
            form.titleField()->clear();
            at = 0;
            state.ResumeTiming();
        }
        form.titleField()->insertPlainText(line.mid(at++, 1));
    }
}
BENCHMARK(BM_QuickAddKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace
