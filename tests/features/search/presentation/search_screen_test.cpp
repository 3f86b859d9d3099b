/*
 * Exercises the search page end to end, from text typed in its input to the rows, tiles and
 * dialogs it shows, after a few table checks of the plain functions that turn text into places and
 * colours. The screen tests write tasks, projects and labels to the fixture's database, set the
 * input's text and read the list model back. Where a check follows setText() without settle(), it
 * pins what the keystroke itself did; after settle() or a timed wait it pins the finished state.
 * Big result sets pass through both stages, a first screenful and then the full list, so the order
 * of these calls is part of what is tested.
 */
#include "database/daos/filter_dao.h"
#include "database/daos/project_dao.h"
#include "features/tasks/presentation/search_places.h"
#include "features/filters/presentation/filter_dialogs.h"
#include "features/search/application/search_providers.h"
#include "features/search/presentation/search_screen.h"
#include "features/tasks/presentation/task_result_list.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/application/task_keyboard_focus.h"
#include "features/tasks/application/indexed_task_list.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/application/visible_task_index.h"
#include "database/daos/task_row_mirror.h"
#include "database/database_providers.h"
#include "features/tasks/presentation/task_list_model.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/snack_bar.h"
#include "features/tasks/presentation/place_tile.h"
#include "support/provider_fixture.h"
#include "support/shown_task_rows.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace korvane {
namespace {

// Fills an entry in memory without touching the database, which is enough for place functions that
// take their projects as an argument.
ProjectEntry projectRow(const QString& id, const QString& name, const QString& color = QStringLiteral("#4D8DFF"))
{
    ProjectEntry entry;
    entry.id = id;
    entry.name = name;
    entry.color = color;
    return entry;
}

// The leading # is optional and six digits get full alpha, so both "#4D8DFF" and "4d8dff" read as
// 0xFF4D8DFF. Empty text, a lone # and non-hex digits give no colour.
TEST(SearchPlaces, ColourTextsReadAsOpaqueColoursOrNone)
{
    const struct
    {
        const char* text;
        std::optional<quint32> argb;
    } cases[] = {
        {"#4D8DFF", 0xFF4D8DFFu}, {"4d8dff", 0xFF4D8DFFu}, {"", std::nullopt}, {"#", std::nullopt}, {"#zzz", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto color = searchHexColor(QString::fromUtf8(c.text));
        // Stops the test on a mismatch, so the comparison below cannot dereference an expected
        // value that is absent.
        ASSERT_EQ(color.has_value(), c.argb.has_value());
        if (color)
            EXPECT_EQ(color->rgba(), *c.argb);
    }
}

// Built-in pages have fixed titles, while a project or label takes its title from the entry whose
// id ends the location. A null title in the table means no place is expected: the id is not in the
// lists, the page is not one offered, or a query string keeps "/today?x=1" from matching "/today".
TEST(SearchPlaces, RecentLocationsBecomePlacesOnlyWhileTheyExist)
{
    const QList<ProjectEntry> projects = {projectRow("p1", "Работа")};
    LabelEntry label;
    label.id = QStringLiteral("l1");
    label.name = QStringLiteral("дом");
    label.color = QStringLiteral("#FF6B4A");
    const struct
    {
        const char* location;
        const char* title;
    } cases[] = {
        {"/today", "Сегодня"},          {"/habits", "Привычки"}, {"/projects/p1", "Работа"}, {"/labels/l1", "дом"},
        {"/projects/archived", nullptr}, {"/labels/gone", nullptr}, {"/settings", nullptr},   {"/today?x=1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        const auto place = recentPlaceFor(QString::fromUtf8(c.location), projects, {label});
        ASSERT_EQ(place.has_value(), c.title != nullptr);
        if (place)
            EXPECT_EQ(place->title, QString::fromUtf8(c.title));
    }
}

// The needle is trimmed and compared without regard to case, so "  П1 " finds "п1" inside a name.
TEST(SearchPlaces, AtMostFourProjectsInListOrderWhoseNamesContainTheText)
{
    QList<ProjectEntry> projects;
    for (int i = 0; i < 6; ++i)
        projects.append(projectRow(QStringLiteral("p%1").arg(i), QStringLiteral("Проект п1 №%1").arg(i)));
    // The list becomes p0, p1, other, p2 to p5. The one that does not match must not use up one of
    // the four slots, so the result runs from p0 to p3 and leaves out p4 and p5.
    projects.insert(2, projectRow(QStringLiteral("other"), QStringLiteral("Дом")));
    const QList<SearchPlace> found = matchingProjects(QStringLiteral("  П1 "), projects);
    ASSERT_EQ(found.size(), 4);
    EXPECT_EQ(found.first().location, QStringLiteral("/projects/p0"));
    EXPECT_EQ(found.last().location, QStringLiteral("/projects/p3"));
}

// Holds one live screen as a child of a bare window. The window is a member, so it deletes the
// screen before the base fixture, whose scope the screen reads, is torn down.
class SearchScreenTest : public test::ProviderFixture
{
protected:
    SearchScreenTest()
    {
        // Sized before the screen is placed, because the child copies the window's rectangle once
        // and no layout adjusts it later.
        window.resize(1280, 800);
        // Navigation is only recorded in went, so a test can check where a click leads without a
        // router. Saving opens the real dialog over the same scope, which lets a test follow it
        // down to the stored row.
        screen = new SearchScreen(scope(),
                                  {[this](const QString& to) { went = to; }, {},
                                   [this](QWidget* context, const QString& query) {
                                       return showSaveFilterDialog(context, scope(), query);
                                   }},
                                  &window);
        window.setCentralWidgetLike(screen);
        window.show();
        settle();
    }

    struct Window : QWidget
    {
        void setCentralWidgetLike(QWidget* child) { child->setGeometry(rect()); }
    };

    // Tests compare this pointer with the one seen before typing, which tells the idle page from
    // the results without knowing either page's type.
    QWidget* shownBody() { return screen->findChild<QStackedWidget*>()->currentWidget(); }
    // Looks through the whole tree under the screen and gives null if no list exists there, hence
    // the checks for null before some uses.
    TaskResultList* results() { return screen->findChild<TaskResultList*>(); }

    Window window;
    SearchScreen* screen = nullptr;
    QString went;
};

TEST_F(SearchScreenTest, BlankTextStaysIdleAndTextShowsTheSegmentsTasks)
{
    addTask(QStringLiteral("a"), [](TasksCompanion& t) { t.title = QStringLiteral("Купить молоко"); });
    addTask(QStringLiteral("b"), [](TasksCompanion& t) {
        t.title = QStringLiteral("Купить хлеб");
        t.isCompleted = true;
    });
    auto* save = screen->findChild<AppButton*>(QStringLiteral("saveAsFilter"));
    // Taken before anything is typed, as the reference for every later idle check.
    const QWidget* idle = shownBody();

    // Spaces alone count as no text: the page stays idle and there is nothing to save as a filter.
    screen->input()->setText(QStringLiteral("   "));
    settle();
    EXPECT_EQ(shownBody(), idle);
    EXPECT_TRUE(save->isHidden());

    screen->input()->setText(QStringLiteral("купить"));
    settle();
    EXPECT_NE(shownBody(), idle);
    EXPECT_FALSE(save->isHidden());
    ASSERT_NE(results(), nullptr);
    // Watches the model for the rest of the test, so a row change announced wrongly by the later
    // search or by clearing the text also fails here.
    QAbstractItemModelTester tester(&results()->listModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Task b matches the word too but is completed, and the segment the screen starts with lists
    // active tasks.
    EXPECT_EQ(results()->listModel().taskIds(), QStringList({QStringLiteral("a")}));
    // The arrow shortcuts walk the listed tasks (reported after the frame).
    settle();
    EXPECT_EQ(scope().read(taskKeyboardFocusProvider)->state().visibleTaskIds, QStringList({QStringLiteral("a")}));

    // A completion word in the text wins over the segment.
    screen->input()->setText(QStringLiteral("купить выполнено:да"));
    settle();
    EXPECT_EQ(results()->listModel().taskIds(), QStringList({QStringLiteral("b")}));

    screen->input()->clear();
    settle();
    EXPECT_EQ(shownBody(), idle);
    // The focus state has to be emptied along with the page, or the arrow shortcuts would go on
    // walking tasks that are no longer shown.
    EXPECT_TRUE(scope().read(taskKeyboardFocusProvider)->state().visibleTaskIds.isEmpty());
}

// Matching places change while the results are shown: the focused tile stays, new
// matches and a new section join it, and a click on it still leads to its place.
TEST_F(SearchScreenTest, AChangedTaskOfTheResultsShowsWhatAFreshPageShows)
{
    for (int i = 0; i < 6; ++i)
        addTask(QStringLiteral("t%1").arg(i), [i](TasksCompanion& t) { t.title = QStringLiteral("Купить %1").arg(i); t.sortOrder = i; });
    screen->input()->setText(QStringLiteral("купить"));
    settle();
    // The writes build on each other in this order, and the search is not typed again between
    // them. The matching rows go from six to six, five, four and back to five, the last write
    // bringing back the t5 that the one before it took out.
    const struct
    {
        const char* name;
        std::function<void()> write;
    } writes[] = {
        {"renamed within the results", [&] { db().update(db().tasks(), TasksCompanion{.title = QStringLiteral("Купить хлеб")}, QStringLiteral("id = ?1"), {QStringLiteral("t2")}); }},
        {"completed: it leaves the active tasks", [&] { db().update(db().tasks(), TasksCompanion{.isCompleted = true}, QStringLiteral("id = ?1"), {QStringLiteral("t3")}); }},
        {"renamed out of the results", [&] { db().update(db().tasks(), TasksCompanion{.title = QStringLiteral("Хлеб")}, QStringLiteral("id = ?1"), {QStringLiteral("t5")}); }},
        {"renamed into the results", [&] { db().update(db().tasks(), TasksCompanion{.title = QStringLiteral("Купить снова")}, QStringLiteral("id = ?1"), {QStringLiteral("t5")}); }},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.name);
        write.write();
        settle();
        // Lives for one step, so each write is compared with a page that has no earlier rows to
        // carry over. Deleting the window deletes its page.
        Window freshWindow;
        freshWindow.resize(1280, 800);
        auto* fresh = new SearchScreen(scope(), {}, &freshWindow);
        freshWindow.setCentralWidgetLike(fresh);
        freshWindow.show();
        fresh->input()->setText(QStringLiteral("купить"));
        settle();
        // Compares the list that followed the writes with one filled from nothing over the same
        // scope; a stale, missing or misplaced row shows up as a difference.
        EXPECT_EQ(test::shownTaskRows(*results()), test::shownTaskRows(*fresh->findChild<TaskResultList*>()));
    }
}

// Many results paint their first screenful on the keystroke and the rest on the next
// turns; scrolled down, the list takes them all at once. Either way it ends with
// every result in order.
TEST_F(SearchScreenTest, ManyResultsShowTheirFirstScreenfulOnTheKeystrokeAndTheRestAfter)
{
    // Enough rows that both searches below exceed the first screenful, which isFilling() and
    // first() rely on.
    constexpr int kTasks = 200;
    QStringList all;
    db().transaction([&] {
        for (int i = 0; i < kTasks; ++i) {
            all << QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0'));
            addTask(all.last(), [i](TasksCompanion& t) { t.title = QStringLiteral("Купить %1").arg(i); t.sortOrder = i; });
        }
    });
    settle();
    // The titles containing "купить 1" are those whose number begins with 1: 1, 10 to 19 and 100
    // to 199, 111 in all. A title such as "Купить 21" does not contain that text.
    QStringList ones;
    for (int i = 0; i < kTasks; ++i) {
        if (QString::number(i).startsWith(QLatin1Char('1')))
            ones << all.at(i);
    }
    // Fills from idle, then narrows and widens a list already shown. The results are references to
    // the two lists above, which outlive the table.
    const struct
    {
        const char* typed;
        const QStringList& results;
    } steps[] = {{"купить", all}, {"купить 1", ones}, {"купить", all}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        // The results shown before the keystroke are let go of after it, not on it.
        const bool hadResults = !screen->query().text.isEmpty();
        // A weak pointer lets the test see when the old results are freed without keeping them
        // alive itself. On the first step it stays empty, so the expiry check at the end holds
        // trivially there.
        std::weak_ptr<LiveValue<QList<TaskEntry>>> previous;
        if (hadResults)
            previous = searchResultsProvider.watch(scope(), screen->query());
        screen->input()->setText(QString::fromUtf8(step.typed));
        // No settle() comes before these checks, so they see the state the keystroke left before
        // any later turn ran.
        EXPECT_TRUE(results()->isFilling());
        EXPECT_EQ(results()->listModel().taskIds(), step.results.first(TaskListView::kFirstScreenfulRows));
        if (hadResults)
            EXPECT_FALSE(previous.expired()) << "freed on the keystroke";
        // The limit on turns makes a list that never finishes fail the comparison below instead of
        // hanging the test.
        for (int turn = 0; turn < 20 && results()->isFilling(); ++turn)
            settle();
        EXPECT_EQ(results()->listModel().taskIds(), step.results);
        EXPECT_TRUE(previous.expired());
    }

    // Goes to the very bottom, and the check after it makes sure there was something to scroll;
    // without a scroll range the case would repeat the unscrolled one.
    results()->verticalScrollBar()->setValue(results()->verticalScrollBar()->maximum());
    ASSERT_GT(results()->verticalScrollBar()->value(), 0);
    screen->input()->setText(QStringLiteral("купить 1"));
    EXPECT_FALSE(results()->isFilling());
    EXPECT_EQ(results()->listModel().taskIds(), ones);
}

// Results past what a keystroke tests at once are found a stretch at a time: the first
// screenful is painted on the keystroke and the list adds the rest below it as they
// are found, keeping the rows it shows, until it holds every result in order; a write
// while they are found ends with the results after it.
TEST_F(SearchScreenTest, ResultsFoundAStretchAtATimeFillInBelowTheirFirstScreenful)
{
    // More candidates than one keystroke may test, so the build is certain to be unfinished when
    // setText() returns.
    const int tasks = int(IndexedTaskList::kCandidatesTestedAtOnce) + 300;
    QStringList all;
    db().transaction([&] {
        for (int i = 0; i < tasks; ++i) {
            all << QStringLiteral("t%1").arg(i, 5, 10, QLatin1Char('0'));
            addTask(all.last(), [i](TasksCompanion& t) { t.title = QStringLiteral("Купить %1").arg(i); t.sortOrder = i; });
        }
    });
    settle();
    // The ids are padded to five digits and the sort order follows i, so taking one id out leaves
    // the rest in their expected order.
    QStringList afterWrite = all;
    afterWrite.removeOne(QStringLiteral("t00003"));
    // The case without a write has to come first, since the rename stays in the database. The
    // second case can still expect the old first screenful, because its write comes after that
    // check.
    const struct
    {
        const char* name;
        std::function<void()> write;
        const QStringList& results;
    } cases[] = {
        {"nothing written", [] {}, all},
        {"a listed task renamed out of the results",
         [&] { db().update(db().tasks(), TasksCompanion{.title = QStringLiteral("Продать")}, QStringLiteral("id = ?1"), {QStringLiteral("t00003")}); },
         afterWrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets go of the previous search first. Setting the same text again would change nothing,
        // and the second case would meet a finished list instead of a new build.
        screen->input()->clear();
        settle();
        screen->input()->setText(QStringLiteral("купить"));
        // Asks the provider for the very query the screen shows, to look at the build behind the
        // list. The cast gives null if the results are of another kind, which the next line
        // catches.
        const auto found = std::dynamic_pointer_cast<IndexedTaskList>(searchResultsProvider.watch(scope(), screen->query()));
        ASSERT_TRUE(found);
        EXPECT_TRUE(found->isBuilding());
        EXPECT_TRUE(results()->isFilling());
        EXPECT_EQ(results()->listModel().taskIds(), all.first(TaskListView::kFirstScreenfulRows));
        // The spies start once the first screenful is in place, so they count what the later
        // filling does to rows already shown.
        QSignalSpy reset(&results()->listModel(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(&results()->listModel(), &QAbstractItemModel::rowsRemoved);
        c.write();
        // Finding the results and putting them in the list end separately, so both are awaited.
        ASSERT_TRUE(QTest::qWaitFor([&] { return found->value().hasData() && !results()->isFilling(); }, 20'000));
        settle();
        EXPECT_EQ(results()->listModel().taskIds(), c.results);
        // Holds for the case without a write alone; a renamed task has to leave the list, which
        // may well remove rows.
        if (c.results == all)
            EXPECT_EQ(reset.count() + removed.count(), 0) << "the rows shown stay";
    }
}

// Over an account whose index of tasks loads off the window's thread, the first search
// shows the first of its results on the keystroke, found in the rows in memory (ё and
// е apart, as the index keeps them), and all of them once the index is in.
TEST_F(SearchScreenTest, TheFirstSearchOverManyTasksShowsItsFirstResultsBeforeTheIndexIsIn)
{
    // Above the number of rows the index loads at once, so its loading goes to another thread and
    // the search can come first.
    const int tasks = int(VisibleTaskIndex::kRowsLoadedAtOnce) + 300;
    QStringList expected;
    db().transaction([&] {
        for (int i = 0; i < tasks; ++i) {
            const QString id = QStringLiteral("t%1").arg(i, 5, 10, QLatin1Char('0'));
            const bool completed = i % 10 == 0;
            // Of every three tasks the first matches "ёлк" by its title, the second by its note
            // alone and the third not at all, as its "Елка" has a plain е. Every tenth is
            // completed and drops out as well. The expected ids thus begin t00001, t00003, t00004,
            // t00006, with t00000 left out as completed.
            if (i % 3 != 2 && !completed)
                expected << id;
            addTask(id, [&](TasksCompanion& t) {
                t.title = i % 3 == 0 ? QStringLiteral("Ёлка %1").arg(i) : QStringLiteral("Елка %1").arg(i);
                if (i % 3 == 1)
                    t.note = QStringLiteral("нарядить ЁЛКУ");
                t.sortOrder = i;
                t.isCompleted = completed;
            });
        }
    });
    // The app holds the rows in memory from its start (a write this big may be read
    // again off the window's thread).
    const auto rows = db().taskDao().rowMirror();
    // Each poll catches the mirror up before looking at it, and the row count guards against going
    // on with a mirror that is idle but not yet holding the new tasks.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        rows->catchUp();
        return !rows->isLoading() && rows->ordered().size() >= size_t(tasks);
    }, 20'000));

    // A scope of its own starts with no index loaded, while the override points it at the same
    // rows. It is declared before the window so that the page is destroyed first.
    ProviderScope pageScope;
    pageScope.overrideWithValue(databaseProvider, &db());
    Window pageWindow;
    pageWindow.resize(1280, 800);
    auto* page = new SearchScreen(pageScope, {}, &pageWindow);
    pageWindow.setCentralWidgetLike(page);
    pageWindow.show();
    // Held until the end of the test, both to ask whether loading is done and to keep this index
    // alive meanwhile.
    const auto index = visibleTaskIndexProvider.watch(pageScope);
    auto* list = page->findChild<TaskResultList*>();

    // A pool thread done before its result was awaited hands it over at once.
    if (index->isReady())
        GTEST_SKIP() << "the index was ready before the search";
    page->input()->setText(QStringLiteral("ёлк"));
    // Checked straight after the keystroke: the results page must already be up, not a loading
    // state.
    EXPECT_TRUE(list->isVisibleTo(page));
    EXPECT_EQ(list->listModel().taskIds(), expected.first(TaskListView::kFirstScreenfulRows));

    // The index being ready is not enough, since the list still has to replace its first results
    // with the full ones.
    ASSERT_TRUE(QTest::qWaitFor([&] { return index->isReady() && !list->isFilling(); }, 20'000));
    settle();
    EXPECT_EQ(list->listModel().taskIds(), expected);
}

// A tile that was rebuilt instead of kept would lose the keyboard focus, so the test follows one
// tile object through two inserts and a click.
TEST_F(SearchScreenTest, AFocusedPlaceTileSurvivesLiveChanges)
{
    addProject(QStringLiteral("p1"), QStringLiteral("Работа"));
    screen->input()->setText(QStringLiteral("раб"));
    settle();
    // Hidden tiles are passed over, so null means that no tile for the location is on show, even
    // if one still exists in the tree.
    const auto tileOf = [&](const QString& location) -> PlaceTile* {
        for (PlaceTile* tile : screen->findChildren<PlaceTile*>()) {
            if (tile->place().location == location && !tile->isHidden())
                return tile;
        }
        return nullptr;
    };
    // Turns null if the tile is deleted, which later tells a kept tile from a new one showing the
    // same place.
    QPointer<PlaceTile> held = tileOf(QStringLiteral("/projects/p1"));
    ASSERT_TRUE(held);
    // A widget has the focus only while its window is active, so the window is activated and
    // awaited first.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    held->setFocus();
    ASSERT_TRUE(held->hasFocus());

    addProject(QStringLiteral("p2"), QStringLiteral("Рабочий чат"));
    settle();
    // The first label to match "раб", so a section of labels has to appear next to the projects
    // without disturbing the focused tile.
    db().insert(db().labels(), LabelsCompanion::insert(QStringLiteral("l1"), QStringLiteral("работа")));
    settle();
    ASSERT_FALSE(held.isNull());
    EXPECT_TRUE(held->hasFocus());
    // Compares objects, not places: a second tile for the same project would fail here.
    EXPECT_EQ(tileOf(QStringLiteral("/projects/p1")), held.data());
    EXPECT_TRUE(tileOf(QStringLiteral("/projects/p2")));
    EXPECT_TRUE(tileOf(QStringLiteral("/labels/l1")));

    held->click();
    EXPECT_EQ(went, QStringLiteral("/projects/p1"));
}

// A result row shows what the task's row shows on every list, though the search
// screen looks up none of it: labels, subtask counts and the assignee, and these
// follow later changes.
TEST_F(SearchScreenTest, ResultRowsShowLabelsCheckCountsAndTheAssignee)
{
    // Task a gets a project, an assignee, a label and two subtasks, one of them done; task b gets
    // none of these, so a detail leaking from one row to the other would show.
    addProject(QStringLiteral("p"), QStringLiteral("Работа"));
    db().insert(db().projectMembers(), ProjectMembersCompanion::insert(QStringLiteral("m"), QStringLiteral("p"), QStringLiteral("anna")));
    ProfilesCompanion profile = ProfilesCompanion::insert(QStringLiteral("anna"));
    profile.displayName = QStringLiteral("Анна Смирнова");
    db().insert(db().profiles(), profile);
    addTask(QStringLiteral("a"), [](TasksCompanion& t) {
        t.title = QStringLiteral("Позвонить поставщику");
        t.projectId = QStringLiteral("p");
        t.assigneeUserId = QStringLiteral("anna");
    });
    addTask(QStringLiteral("b"), [](TasksCompanion& t) { t.title = QStringLiteral("Позвонить маме"); });
    db().insert(db().labels(), LabelsCompanion::insert(QStringLiteral("l"), QStringLiteral("звонки")));
    db().insert(db().taskLabels(), TaskLabelsCompanion::insert(QStringLiteral("a/l"), QStringLiteral("a"), QStringLiteral("l")));
    TaskCheckItemsCompanion done = TaskCheckItemsCompanion::insert(QStringLiteral("i1"), QStringLiteral("a"), QStringLiteral("Найти номер"));
    done.isCompleted = true;
    db().insert(db().taskCheckItems(), done);
    db().insert(db().taskCheckItems(), TaskCheckItemsCompanion::insert(QStringLiteral("i2"), QStringLiteral("a"), QStringLiteral("Договориться")));

    screen->input()->setText(QStringLiteral("позвонить"));
    settle();
    ASSERT_NE(results(), nullptr);
    // Finds the row anew on each call, so a wait sees the current model. A task not listed gives
    // an empty row instead of an invalid index.
    const auto row = [&](const QString& id) {
        const int at = results()->listModel().indexOfTask(id);
        return at < 0 ? TaskListRow() : results()->listModel().rowAt(at);
    };
    // The row can be listed before its details have been read, so the test waits for the label
    // before it takes its copy.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row(QStringLiteral("a")).labelNames.isEmpty(); }, 20000));
    // A copy of the row as it is now; later changes have to be read through row() again.
    const TaskListRow a = row(QStringLiteral("a"));
    EXPECT_EQ(a.labelNames, QStringList{QStringLiteral("звонки")});
    EXPECT_EQ(a.checkDone, 1);
    EXPECT_EQ(a.checkTotal, 2);
    ASSERT_TRUE(a.assignee);
    EXPECT_EQ(a.assignee->displayName, QStringLiteral("Анна Смирнова"));
    EXPECT_EQ(a.projectName, QStringLiteral("Работа"));
    const TaskListRow b = row(QStringLiteral("b"));
    EXPECT_TRUE(b.labelNames.isEmpty());
    EXPECT_EQ(b.checkTotal, 0);
    EXPECT_FALSE(b.assignee);
    EXPECT_FALSE(b.projectName.has_value()) << "shown as the inbox";

    // The label leaves the task: the row follows without a new search.
    db().customStatement(QStringLiteral("DELETE FROM task_labels WHERE id = 'a/l'"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return row(QStringLiteral("a")).labelNames.isEmpty(); }, 20000));
}

// The outer spaces are trimmed, but the priority word "п1" stays in the stored query as typed, so
// the filter keeps the condition along with the text.
TEST_F(SearchScreenTest, SavingTheSearchAsAFilterStoresTheWholeText)
{
    screen->input()->setText(QStringLiteral("  п1 молоко "));
    settle();
    screen->saveAsFilter();
    // Gives the dialog a turn to appear before its field is looked up under the window.
    QApplication::processEvents();
    auto* name = window.findChild<QLineEdit*>(QStringLiteral("dialogField"));
    ASSERT_NE(name, nullptr);

    // A blank name is refused in place.
    window.findChild<AppButton*>(QStringLiteral("dialogConfirm"))->click();
    auto* error = window.findChild<QWidget*>(QStringLiteral("dialogError"));
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->isHidden());

    name->setText(QStringLiteral("Молоко срочно"));
    // Return in the field confirms like the button, now that the name is no longer blank.
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    const QList<FilterEntry> saved = db().filterDao().getAll();
    // Exactly one row also shows that the refused attempt with a blank name stored nothing.
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().name, QStringLiteral("Молоко срочно"));
    EXPECT_EQ(saved.first().query, QStringLiteral("п1 молоко"));
    ASSERT_NE(AppSnack::current(&window), nullptr);
    EXPECT_EQ(AppSnack::current(&window)->text(), QStringLiteral("Фильтр сохранён"));
}

} // namespace
} // namespace korvane
