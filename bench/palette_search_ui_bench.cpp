// One keystroke of the command palette, typed as a key event up to its painted result,
// over 10,000 tasks, 200 projects and 300 labels. The search page over the accounts of
// 1,000, 10,000 and 100,000 tasks (support/bench_account.h): one keystroke typed up to
// its changed results painted (the first screenful of many results, with the longest
// turn adding the rest apart), and the first search after the page opens (its index of
// tasks loaded); their size curves are printed at the end (x = the figure over the
// same case's at 1,000 tasks, within 2x).
#include "app/auth_gateway.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "database/uuid.h"
#include "features/command_palette/presentation/command_palette.h"
#include "app/command_palette_launcher.h"
#include "features/search/presentation/search_screen.h"
#include "features/sync/domain/power_sync_schema.h"
#include "database/database_providers.h"
#include "shared/providers/provider_scope.h"
#include "shared/theme/app_theme.h"

#include "database/daos/task_dao.h"
#include "database/daos/task_row_mirror.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_result_list.h"
#include "features/tasks/presentation/task_row_details.h"
#include "support/bench_account.h"
#include "support/bench_budget.h"
#include "support/bench_database_file.h"
#include "support/bench_keys.h"
#include "support/bench_settle.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace korvane;

namespace {

constexpr int kTasks = 10'000;
constexpr int kProjects = 200;
constexpr int kLabels = 300;

const char* const kWords[] = {"Подготовить", "отчёт", "Позвонить", "клиенту", "Купить", "продукты", "Оплатить",
                              "счёт",        "Написать", "письмо", "Проверить", "договор", "Записаться", "к врачу"};

// A workspace of the stated size in a file, filled once.
class Workspace
{
public:
    Workspace()
    {
        QRandomGenerator random(11);
        QStringList projects;
        m_db.transaction([&] {
            for (int p = 0; p < kProjects; ++p) {
                projects << newUuid();
                m_db.insert(m_db.projects(), ProjectsCompanion::insert(projects.last(), QStringLiteral("Проект %1 %2")
                                                                                           .arg(p)
                                                                                           .arg(QString::fromUtf8(kWords[p % 14]))));
            }
            for (int l = 0; l < kLabels; ++l)
                m_db.insert(m_db.labels(), LabelsCompanion::insert(newUuid(), QStringLiteral("метка-%1").arg(l)));
            for (int i = 0; i < kTasks; ++i) {
                TasksCompanion task = TasksCompanion::insert(
                    newUuid(), QStringLiteral("%1 %2 %3")
                                   .arg(QString::fromUtf8(kWords[random.bounded(14)]),
                                        QString::fromUtf8(kWords[random.bounded(14)]))
                                   .arg(i));
                task.priority = qint64(1 + random.bounded(4));
                if (i % 10 != 0)
                    task.projectId = projects.at(i % kProjects);
                task.isCompleted = random.bounded(3) == 0;
                m_db.insert(m_db.tasks(), task);
            }
        });
        m_scope.overrideWithValue(databaseProvider, &m_db);
    }

    ProviderScope& scope() { return m_scope; }

private:
    bench::BenchDatabaseFile m_file;
    KorvaneDatabase& m_db = m_file.db();
    ProviderScope m_scope;
};

Workspace& workspace()
{
    static Workspace instance;
    return instance;
}

using bench::typeKey;

// Lays out and paints the window now, as the next frame would.
void paintNow(QWidget& window)
{
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.repaint();
}

void BM_PaletteKeystroke(benchmark::State& state)
{
    applyAppTheme(AppBrightness::Dark, std::nullopt);
    QWidget window;
    window.resize(1280, 800);
    window.show();
    PaletteLaunchHooks hooks;
    hooks.navigate = [](const QString&) {};
    CommandPalette* palette = showCommandPalette(workspace().scope(), &window, hooks);
    // Wait for the index of tasks, so each keystroke finds tasks as in the app.
    palette->field()->setText(QStringLiteral("под"));
    const auto foundTasks = [palette] {
        for (const PaletteCommand& command : palette->currentList()) {
            if (command.id.startsWith(QStringLiteral("task:")))
                return true;
        }
        return false;
    };
    palette->field()->setText(QStringLiteral("пров"));
    bench::settle(foundTasks);
    paintNow(window);
    // Typing one more letter, then taking it back: every step is a new query.
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        if (typed)
            typeKey(palette->field(), Qt::Key_unknown, QStringLiteral("е"));
        else
            typeKey(palette->field(), Qt::Key_Backspace);
        bench::settle(foundTasks);
        paintNow(window);
    }
    if (palette->field()->text() != QStringLiteral("пров") && palette->field()->text() != QStringLiteral("прове"))
        state.SkipWithError("the keys did not reach the field");
    palette->closePalette();
    QApplication::processEvents();
}
BENCHMARK(BM_PaletteKeystroke)->Unit(benchmark::kMillisecond);

// The search page over the account of one size, open in a shown window.
class SearchPage
{
public:
    explicit SearchPage(int tasks)
        : m_file(tasks)
        , m_rows(m_file.db().taskDao().rowMirror())
    {
        // The app keeps the task rows in memory from its start on, and the window's
        // row details (labels, projects, counts) from its first screen on.
        m_rows->catchUp();
        m_windowScope.overrideWithValue(databaseProvider, &m_file.db());
        m_windowRowDetails = taskRowDetails(m_windowScope);
        bench::settle([this] { return m_windowRowDetails->isReady(); });
        applyAppTheme(AppBrightness::Dark, std::nullopt);
        m_window.resize(1280, 800);
        m_window.show();
    }

    // A scope of its own for one opening: no index an earlier opening loaded is held.
    std::unique_ptr<ProviderScope> freshScope()
    {
        auto scope = std::make_unique<ProviderScope>();
        scope->overrideWithValue(databaseProvider, &m_file.db());
        return scope;
    }

    // A new page in `scope`, shown in the window.
    SearchScreen* open(ProviderScope& scope)
    {
        auto* screen = new SearchScreen(scope, {}, &m_window);
        screen->setGeometry(m_window.rect());
        screen->show();
        return screen;
    }

    QWidget& window() { return m_window; }

private:
    bench::BenchDatabaseFile m_file;
    std::shared_ptr<TaskRowMirror> m_rows;
    ProviderScope m_windowScope;
    std::shared_ptr<TaskRowDetails> m_windowRowDetails;
    QWidget m_window;
};

TaskResultList* resultsOf(SearchScreen* screen)
{
    return screen->findChild<TaskResultList*>(QStringLiteral("taskResults"));
}

// The ids of the tasks the list shows.
QStringList shownIds(SearchScreen* screen)
{
    return resultsOf(screen)->listModel().taskIds();
}

// Until the page shows the results of what its field holds, all of them, which left
// the loading page; answers their ids.
QStringList settledResults(SearchScreen* screen)
{
    bench::settle([&] { return resultsOf(screen)->isVisible(); });
    bench::settleUntilIdle(100);
    return shownIds(screen);
}

// The results are painted when the list shows them, or their first screenful while
// it adds the rest.
bool showsResults(SearchScreen* screen, const QStringList& expected)
{
    TaskResultList* list = resultsOf(screen);
    if (!list->isVisible())
        return false;
    const QStringList shown = shownIds(screen);
    return shown == expected || (list->isFilling() && shown == expected.first(std::min<qsizetype>(expected.size(), TaskListView::kFirstScreenfulRows)));
}

// Runs the window's event loop until `done`, answering its longest turn in ms.
template<typename Done>
double longestTurnUntil(Done done)
{
    double longest = 0;
    const QDeadlineTimer bound(20'000);
    QElapsedTimer turn;
    while (!done() && !bound.hasExpired()) {
        turn.start();
        QCoreApplication::processEvents();
        longest = std::max(longest, double(turn.nsecsElapsed()) / 1e6);
    }
    return longest;
}

// "номер 1" lists every task whose number starts with 1; one digit more lists a tenth.
const QString kQuery = QStringLiteral("номер 1");
const QString kNarrowerQuery = QStringLiteral("номер 12");

void BM_SearchKeystrokeToPaint(benchmark::State& state)
{
    const int size = int(state.range(0));
    SearchPage page(size);
    std::unique_ptr<ProviderScope> scope = page.freshScope();
    SearchScreen* screen = page.open(*scope);
    screen->input()->setText(kNarrowerQuery);
    const QStringList narrower = settledResults(screen);
    screen->input()->setText(kQuery);
    const QStringList wider = settledResults(screen);
    if (narrower == wider) {
        state.SkipWithError("one more digit did not change the results");
        return;
    }
    paintNow(page.window());
    std::vector<double> painted;
    std::vector<double> fillTurns;
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        QElapsedTimer clock;
        clock.start();
        if (typed)
            typeKey(screen->input(), Qt::Key_2, QStringLiteral("2"));
        else
            typeKey(screen->input(), Qt::Key_Backspace);
        const QStringList& expected = typed ? narrower : wider;
        bench::settle([&] { return showsResults(screen, expected); });
        paintNow(page.window());
        painted.push_back(double(clock.nsecsElapsed()) / 1e6);
        fillTurns.push_back(longestTurnUntil([screen] { return !resultsOf(screen)->isFilling(); }));
        if (shownIds(screen) != expected) {
            state.SkipWithError("the list did not end with the results");
            break;
        }
    }
    if (screen->input()->text() != kQuery && screen->input()->text() != kNarrowerQuery)
        state.SkipWithError("the keys did not reach the field");
    state.counters["budget_ms"] = 16;
    state.counters["results"] = wider.size();
    bench::reportSizePoint(state, bench::flatSizePoint("search keystroke to changed results painted", size, bench::median(painted)));
    bench::reportSizePoint(state, bench::SizePoint{"search keystroke, longest turn adding the rest", size,
                                                   bench::median(fillTurns), "ms", 16.0, "frame", 1.0});
    delete screen;
}

// The first search is shown when its results, or their first screenful, are painted;
// all its results are in when the list shows them all.
void BM_FirstSearchAfterOpening(benchmark::State& state)
{
    const int size = int(state.range(0));
    SearchPage page(size);
    QStringList expected;
    {
        std::unique_ptr<ProviderScope> scope = page.freshScope();
        SearchScreen* screen = page.open(*scope);
        screen->input()->setText(kQuery);
        expected = settledResults(screen);
        delete screen;
        QApplication::processEvents();
    }
    std::vector<double> shown;
    std::vector<double> allIn;
    std::vector<double> longestTurns;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ProviderScope> scope = page.freshScope();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        SearchScreen* screen = page.open(*scope);
        screen->input()->setText(kQuery);
        // The longest turn of the window meanwhile: the opening's own, then each of the
        // loop's until all the results are in.
        double longest = double(clock.nsecsElapsed()) / 1e6;
        TaskResultList* list = resultsOf(screen);
        longest = std::max(longest, longestTurnUntil([list] { return list->isVisible() && list->taskCount() > 0; }));
        paintNow(page.window());
        shown.push_back(double(clock.nsecsElapsed()) / 1e6);
        const QStringList first = shownIds(screen);
        if (first != expected.first(std::min(first.size(), expected.size()))) {
            state.SkipWithError("the first results shown are not the first of the results");
            break;
        }
        longest = std::max(longest, longestTurnUntil([&] { return !list->isFilling() && list->taskCount() == expected.size(); }));
        allIn.push_back(double(clock.nsecsElapsed()) / 1e6);
        longestTurns.push_back(longest);
        state.PauseTiming();
        const bool complete = shownIds(screen) == expected;
        delete screen;
        QApplication::processEvents();
        state.ResumeTiming();
        if (!complete) {
            state.SkipWithError("the list did not end with the results");
            break;
        }
    }
    state.counters["budget_ms"] = 100;
    state.counters["results"] = expected.size();
    state.counters["all_results_ms"] = bench::median(allIn);
    bench::reportSizePoint(state, bench::flatSizePoint("first search after opening the page", size, bench::median(shown)));
    bench::reportSizePoint(state, bench::SizePoint{"first search, longest turn of the window", size,
                                                   bench::median(longestTurns), "ms", 16.0, "frame", 1.0});
}

void searchSizeArgs(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("tasks")->Unit(benchmark::kMillisecond)->UseRealTime();
    for (int size : bench::accountSizes())
        bench->Arg(size);
}
BENCHMARK(BM_SearchKeystrokeToPaint)->Apply(searchSizeArgs)->Iterations(20);
BENCHMARK(BM_FirstSearchAfterOpening)->Apply(searchSizeArgs)->Iterations(5);

} // namespace
