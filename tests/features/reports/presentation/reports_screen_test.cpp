/*
 * Drives the reports screen in the real application window: the filtered activity feed, the
 * statistics tab beside it, and the sheets and dialog that set the filter. The tests write to the
 * database or change the shared filter, let events run, and then check the model, the chips, the
 * buttons' colours and the router's location. The filter lives in the provider scope and not in
 * the screen, so it can be set from a menu, a chip or a sheet and read back in one place. Several
 * tests turn on window widths, as narrow windows swipe between tabs and open tasks differently.
 */
#include "app/app_window.h"
#include "features/reports/presentation/tab_swipe_detector.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "database/daos/project_dao.h"
#include "database/daos/task_dao.h"
#include "features/auth/application/current_user.h"
#include "features/auth/application/account_actions_provider.h"
#include "features/auth/presentation/fake_account_actions.h"
#include "app/project_actions_menu.h"
#include "features/reports/application/activity_event_renderer.h"
#include "features/reports/application/activity_feed_filter_notifier.h"
#include "features/reports/application/activity_feed_providers.h"
#include "features/reports/presentation/activity_feed_model.h"
#include "features/reports/presentation/activity_tab.h"
#include "shared/widgets/chip.h"
#include "features/reports/presentation/filter_tile.h"
#include "features/reports/presentation/activity_filters.h"
#include "shared/widgets/app_icon_button.h"
#include "features/reports/presentation/reports_screen.h"
#include "features/reports/presentation/reports_tab_bar.h"
#include "features/navigation/application/app_router.h"
#include "features/navigation/presentation/shell_actions_provider.h"
#include "database/database_providers.h"
#include "shared/util/local_date_time.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/snack_bar.h"
#include "support/database_fixture.h"

#include <QAbstractItemModelTester>
#include <QLayout>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTest>
#include <QUuid>

#include <algorithm>

namespace korvane {
namespace {

// The real window on a test database, signed in as "me".
class ReportsScreenTest : public test::DatabaseFixture
{
protected:
    ReportsScreenTest()
    {
        setCurrentUserId(QStringLiteral("me"));
        // The overrides come before the application is built, since it works from this scope.
        scope.overrideWithValue(databaseProvider, &db());
        scope.overrideWithValue(accountActionsProvider, std::static_pointer_cast<AccountActions>(actions));
        KorvaneAppOptions options;
        options.runSideJobs = false;
        app = std::make_unique<KorvaneApp>(scope, auth, nullptr, options);
        app->window().resize(1280, 800);
        // Signs in through the gateway once the window exists; the events that follow let the
        // application react before a test starts.
        auth.setUser(SignedInUser{QStringLiteral("me"), QStringLiteral("me@example.ru")});
        QCoreApplication::processEvents();
        workId = db().projectDao().createProject(QStringLiteral("Работа"), QStringLiteral("me"));
    }
    ~ReportsScreenTest() override { setCurrentUserId(std::nullopt); }

    QString addTask(const QString& title, const std::optional<QString>& projectId = {})
    {
        TasksCompanion task = TasksCompanion::insert(QUuid::createUuid().toString(QUuid::WithoutBraces), title);
        task.projectId = Value<QString>(projectId);
        return db().taskDao().createTask(task, {});
    }

    // The time is passed in rather than left to the clock, so a test decides the order and the day
    // of its entries. The payload is the same for each, as the tests tell entries apart by type.
    void log(const QString& type, const QDateTime& at, const std::optional<QString>& taskId = {},
             const std::optional<QString>& projectId = {}, const QString& userId = QStringLiteral("me"))
    {
        ActivityLogCompanion row = ActivityLogCompanion::insert(QUuid::createUuid().toString(QUuid::WithoutBraces), type,
                                                                QStringLiteral("{\"title\":\"Запись\"}"));
        row.taskId = Value<QString>(taskId);
        row.projectId = Value<QString>(projectId);
        row.userId = Value<QString>(userId);
        row.createdAt = Value<QDateTime>(at);
        db().insert(db().activityLog(), row);
    }

    // Returns null if the screen was not found, which several tests check before using it.
    ReportsScreen* openReports()
    {
        app->window().show();
        app->router().go(QStringLiteral("/reports"));
        QTest::qWait(20);
        settle();
        return app->window().findChild<ReportsScreen*>();
    }

    // One pass is not always enough, as handling an event may queue another; five passes let such
    // short chains finish.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    QStringList chipLabels(ActivityTab* tab)
    {
        QStringList labels;
        for (Chip* chip : tab->chips())
            labels << chip->text();
        return labels;
    }

    std::shared_ptr<test::FakeAccountActions> actions = std::make_shared<test::FakeAccountActions>();
    // Declared before the application together with the gateway, so both outlive it: members are
    // destroyed in reverse order, and the application was given references to them.
    ProviderScope scope;
    FixedAuthGateway auth;
    std::unique_ptr<KorvaneApp> app;
    QString workId;
};

TEST_F(ReportsScreenTest, ProjectMenuActivityNarrowsTheFeedAndOpensReports)
{
    // Starts on another page, so that arriving at /reports is the work of the call below.
    app->router().go(QStringLiteral("/today"));
    scope.read(shellActionsProvider)->openProjectActivity(workId);
    settle();
    EXPECT_EQ(app->router().location(), QStringLiteral("/reports"));
    ReportsScreen* screen = app->window().findChild<ReportsScreen*>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(scope.read(activityFeedFilterProvider)->filter().projectId, workId);
    EXPECT_EQ(chipLabels(screen->activityTab()), (QStringList{QStringLiteral("Работа")}));
    // Just the button of the filter in use is lit; the one for users and types keeps its plain
    // colour.
    EXPECT_EQ(screen->projectFilterButton()->tone(), AppColorToken::Accent);
    EXPECT_EQ(screen->filterMenuButton()->tone(), AppColorToken::TextSecondary);
}

TEST_F(ReportsScreenTest, ProjectsMenuActivityItemNarrowsTheFeed)
{
    app->router().go(QStringLiteral("/today"));
    const auto project = db().projectDao().findById(workId);
    ASSERT_TRUE(project.has_value());
    // Takes the way through the project menu instead of calling the shell action directly; the
    // outcome must be the same.
    runProjectAction(&app->window(), scope, *scope.read(shellActionsProvider), ProjectAction::ViewActivity, *project,
                     QStringLiteral("/today"));
    settle();
    EXPECT_EQ(app->router().location(), QStringLiteral("/reports"));
    EXPECT_EQ(scope.read(activityFeedFilterProvider)->filter().projectId, workId);
}

TEST_F(ReportsScreenTest, FeedGroupsByCalendarDayNewestFirst)
{
    const QDate today = QDate::currentDate();
    // This entry and the next are two minutes apart on the clock but on different days, so
    // grouping by elapsed time would put them together.
    log(QStringLiteral("task_created"), localDateTime(today, QTime(0, 1)));
    log(QStringLiteral("task_completed"), localDateTime(today.addDays(-1), QTime(23, 59)));
    log(QStringLiteral("task_deleted"), localDateTime(today.addDays(-1), QTime(10, 0)));
    log(QStringLiteral("comment_added"), localDateTime(today.addDays(-5), QTime(12, 0)));
    ReportsScreen* screen = openReports();
    ASSERT_NE(screen, nullptr);
    ActivityFeedModel* model = screen->activityTab()->model();
    // Checks the model's signals and indexes at each change and aborts on a breach, so it is
    // attached before waiting for the rows.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Four entries on three different days make seven rows, as each day adds a header.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 7; }, 20000));
    QStringList lines;
    for (int i = 0; i < model->rowCount(); ++i)
        lines << (model->item(i).isHeader ? model->item(i).header : model->item(i).row.entry.type);
    EXPECT_EQ(lines.mid(0, 5), (QStringList{"Сегодня", "task_created", "Вчера", "task_completed", "task_deleted"}));
    EXPECT_TRUE(model->item(5).isHeader);
    // The text depends on the current date, so it is compared with the renderer's own; the
    // separator is checked on its own below.
    EXPECT_EQ(model->item(5).header, ActivityEventRenderer(QDateTime::currentDateTime()).dayHeader(today.addDays(-5)));
    EXPECT_TRUE(model->item(5).header.contains(QStringLiteral(" • ")));
    EXPECT_EQ(screen->activityTab()->state(), QStringLiteral("list"));
}

TEST_F(ReportsScreenTest, TappingAnEntryOpensItsTaskOrSaysItIsGone)
{
    const QString live = addTask(QStringLiteral("Живая"));
    const QString gone = addTask(QStringLiteral("Удалённая"));
    // The task is gone, but the log entry written below still names it.
    db().taskDao().deleteTask(gone);
    const QDateTime now = QDateTime::currentDateTime();
    log(QStringLiteral("task_created"), now.addSecs(-30), live);
    log(QStringLiteral("task_deleted"), now.addSecs(-20), gone);
    log(QStringLiteral("tasks_bulk_deleted"), now.addSecs(-10));
    ReportsScreen* screen = openReports();
    ActivityTab* tab = screen->activityTab();
    // One day header and three entries, newest first: row 1 is the bulk deletion, row 2 the
    // deleted task and row 3 the live one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->model()->rowCount() == 4; }, 20000));

    tab->openEntry(1); // bulk deletion: no task, nothing happens
    EXPECT_EQ(app->router().location(), QStringLiteral("/reports"));
    EXPECT_EQ(AppSnack::current(tab), nullptr);
    tab->openEntry(2); // the deleted task
    // A missing task is answered with a message in place, and the location stays at the feed.
    ASSERT_NE(AppSnack::current(tab), nullptr);
    EXPECT_EQ(AppSnack::current(tab)->text(), QStringLiteral("Задача больше недоступна - она была удалена"));
    EXPECT_EQ(app->router().location(), QStringLiteral("/reports"));
    // 699 px: the task sheet over the feed; 700 px: the task's page.
    app->window().resize(699, 800);
    settle();
    // The same entry is opened at both widths, so the window's width alone decides between the
    // sheet and the page.
    tab->openEntry(3);
    settle();
    EXPECT_EQ(app->router().location(), QStringLiteral("/reports"));
    EXPECT_NE(app->window().findChild<QWidget*>(QStringLiteral("draggableTaskSheet")), nullptr);
    app->window().resize(700, 800);
    settle();
    tab->openEntry(3);
    EXPECT_EQ(app->router().location(), QStringLiteral("/task/") + live);
}

TEST_F(ReportsScreenTest, ChipsNameTheFilterAndRemoveOnlyTheirPart)
{
    ReportsScreen* screen = openReports();
    ActivityTab* tab = screen->activityTab();
    auto filter = scope.read(activityFeedFilterProvider);
    // With no filter set there is nothing to name, so the row of chips is hidden.
    EXPECT_FALSE(tab->chipRow()->isVisibleTo(screen));

    using G = ActivityEventGroup;
    // The label counts the chosen groups in the Russian form: 1 "тип", 2 "типа", 5 "типов".
    const std::pair<QSet<G>, QString> counts[] = {
        {{G::Added}, QStringLiteral("1 тип")},
        {{G::Added, G::Deleted}, QStringLiteral("2 типа")},
        {{G::Added, G::Deleted, G::Modified, G::Completed, G::Uncompleted}, QStringLiteral("5 типов")},
    };
    for (const auto& [groups, label] : counts) {
        filter->setGroups(groups);
        // Compared without running the event loop, so the chips must follow a change of the filter
        // at once.
        EXPECT_EQ(chipLabels(tab), QStringList{label});
    }
    filter->setProject(std::nullopt, true);
    filter->setUser(QStringLiteral("me"));
    // The chips keep a fixed order of project, person, types, although the types were set first
    // here. No project reads as the inbox, and the signed-in user as "Я".
    EXPECT_EQ(chipLabels(tab), (QStringList{QStringLiteral("Входящие"), QStringLiteral("Я"), QStringLiteral("5 типов")}));
    EXPECT_EQ(screen->filterMenuButton()->tone(), AppColorToken::Accent);

    // The chip's own cross drops its filter; the row is rebuilt under the click.
    settle();
    // Index 1 is the person's chip; the project's and the types' must survive its removal.
    QTest::mouseClick(tab->chips().at(1)->removeButton(), Qt::LeftButton);
    QTRY_COMPARE(chipLabels(tab), (QStringList{QStringLiteral("Входящие"), QStringLiteral("5 типов")}));
    EXPECT_FALSE(filter->filter().userId);
    // So does a click anywhere on it.
    settle();
    QTest::mouseClick(tab->chips().at(1), Qt::LeftButton);
    QTRY_COMPARE(chipLabels(tab), QStringList{QStringLiteral("Входящие")});
    EXPECT_TRUE(filter->filter().groups.isEmpty());
    filter->setGroups({G::Added, G::Deleted});
    filter->setUser(QStringLiteral("stranger"));
    // No profile is stored for this user, so the chip falls back to a general word instead of
    // showing the id.
    EXPECT_EQ(chipLabels(tab).at(1), QStringLiteral("Сотрудник"));

    auto* reset = tab->chipRow()->findChild<AppButton*>(QStringLiteral("resetFilters"));
    ASSERT_NE(reset, nullptr);
    reset->click();
    // One click clears the project, the person and the types together, and the row of chips hides
    // again.
    EXPECT_TRUE(filter->filter().isDefault());
    EXPECT_FALSE(tab->chipRow()->isVisibleTo(screen));
}

// A project renamed meanwhile (here, or by a sync download) relabels its chip; the
// chip is the same widget, so the pointer or the keyboard focus on it stays.
TEST_F(ReportsScreenTest, AChipIsRelabelledInPlaceWhenItsProjectIsRenamed)
{
    ReportsScreen* screen = openReports();
    ActivityTab* tab = screen->activityTab();
    scope.read(activityFeedFilterProvider)->setProject(workId);
    settle();
    ASSERT_EQ(chipLabels(tab), QStringList{QStringLiteral("Работа")});
    // Turns null if the chip is deleted, which is how a rebuilt row would show itself.
    const QPointer<Chip> chip = tab->chips().first();
    app->window().activateWindow();
    // The chip can hold keyboard focus only while its window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app->window()));
    chip->setFocus();
    ASSERT_TRUE(chip->hasFocus());

    // Just the name is given, so the update leaves the project's other columns alone. It is
    // written straight to the table, and the chip has to notice by itself.
    ProjectsCompanion rename;
    rename.name = QStringLiteral("Офис");
    db().update(db().projects(), rename, QStringLiteral("id = ?"), {workId});
    QTRY_COMPARE(chipLabels(tab), QStringList{QStringLiteral("Офис")});
    ASSERT_TRUE(chip);
    // The text alone could also come from a new chip, so the widget itself is compared with the
    // one remembered.
    EXPECT_EQ(tab->chips().first(), chip.data());
    EXPECT_TRUE(chip->hasFocus());
}

TEST_F(ReportsScreenTest, StatisticsTabHidesTheFilterControls)
{
    ReportsScreen* screen = openReports();
    scope.read(activityFeedFilterProvider)->setProject(workId);
    // isVisibleTo asks whether the controls would show if the screen did, so the result does not
    // depend on the window being on screen.
    EXPECT_TRUE(screen->filterControls()->isVisibleTo(screen));
    screen->tabBar()->setCurrentIndex(1);
    EXPECT_FALSE(screen->filterControls()->isVisibleTo(screen));
    ASSERT_NE(screen->statsView(), nullptr);
    screen->tabBar()->setCurrentIndex(0);
    EXPECT_TRUE(screen->filterControls()->isVisibleTo(screen));
    // Going to the statistics and back hides the controls but leaves the filter set, so its button
    // is still lit.
    EXPECT_EQ(screen->projectFilterButton()->tone(), AppColorToken::Accent);
}

TEST(TabSwipeRuleTest, QuickMostlySidewaysDragsChangeTheTab)
{
    struct Case
    {
        int dx, dy;
        qint64 ms;
        int step;
    };
    // The page is 390 wide, so a third of it is 130: the slow drag of 160 passes and the slow one
    // of 80 does not. A quick drag may be shorter, yet 40 is too little, and 120 across with 100
    // down counts as scrolling.
    const Case cases[] = {
        {-200, 10, 150, 1},   // quick, to the left: the next tab
        {200, -20, 150, -1},  // to the right: the previous one
        {-40, 0, 50, 0},      // too short
        {-120, 100, 100, 0},  // too steep: a scroll, not a swipe
        {-80, 0, 1000, 0},    // slow and short
        {-160, 0, 2000, 1},   // slow but across a third of the page
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabSwipeDetector::stepFor(c.dx, c.dy, c.ms, 390), c.step) << c.dx << "," << c.dy << " in " << c.ms;
}

TEST_F(ReportsScreenTest, NarrowWindowsSwipeBetweenTabsWithoutOpeningTheRowUnderneath)
{
    // Puts a row that can be opened under the pointer, so a swipe mistaken for a tap would open
    // its task sheet.
    const QString task = addTask(QStringLiteral("Отчёт"), workId);
    log(QStringLiteral("task_created"), QDateTime::currentDateTime(), task, workId);
    // A narrow window, where the drag must change the tab, and a wide one, where the same drag
    // must do nothing.
    for (const int width : {390, 1280}) {
        SCOPED_TRACE(width);
        app->window().resize(width, 844);
        ReportsScreen* screen = openReports();
        ASSERT_TRUE(screen);
        screen->tabBar()->setCurrentIndex(0);
        settle();
        // An item view gets its mouse events on the viewport, so the drag is sent there and not to
        // the view.
        QWidget* feed = screen->activityTab()->findChild<QAbstractItemView*>()->viewport();
        // Starts 40 pixels from the right edge, leaving room for the 220 pixel drag to the left.
        const QPoint from(feed->width() - 40, 60);
        QTest::mousePress(feed, Qt::LeftButton, {}, from);
        QTest::mouseRelease(feed, Qt::LeftButton, {}, from - QPoint(220, 0));
        settle();
        EXPECT_EQ(screen->tabBar()->currentIndex(), width < 700 ? 1 : 0);
        if (width < 700) {
            EXPECT_EQ(app->window().findChild<QWidget*>(QStringLiteral("draggableTaskSheet")), nullptr)
                << "a swipe is not a tap on the row";
            QWidget* stats = screen->statsView();
            ASSERT_TRUE(stats);
            // The statistics page must take swipes as well: a drag to the right leads back to the
            // feed.
            QTest::mousePress(stats, Qt::LeftButton, {}, QPoint(40, 60));
            QTest::mouseRelease(stats, Qt::LeftButton, {}, QPoint(260, 60));
            EXPECT_EQ(screen->tabBar()->currentIndex(), 0);
        }
    }
}

// The shown tiles of a sheet in their on-screen order.
QList<FilterTile*> tilesOf(QWidget* window, const char* sheet)
{
    QWidget* content = window->findChild<QWidget*>(QString::fromLatin1(sheet));
    QList<FilterTile*> shown;
    // A sheet that was not found gives an empty list. The test below looks for tiles hidden by an
    // explicit call; a new tile that has not been shown yet also reports itself hidden, but it
    // still counts.
    for (FilterTile* tile : content ? content->findChildren<FilterTile*>() : QList<FilterTile*>()) {
        // Tiles let go of are hidden and freed on the next turn of the loop.
        if (!(tile->isHidden() && tile->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            shown << tile;
    }
    // findChildren goes by the order in which children were added to their parent, which need not
    // be the order on screen once tiles are inserted, so the place in the layout decides.
    std::stable_sort(shown.begin(), shown.end(), [](FilterTile* a, FilterTile* b) {
        return a->parentWidget()->layout()->indexOf(a) < b->parentWidget()->layout()->indexOf(b);
    });
    return shown;
}

QStringList titlesOf(const QList<FilterTile*>& tiles)
{
    QStringList titles;
    for (FilterTile* tile : tiles)
        titles << tile->title();
    return titles;
}

TEST_F(ReportsScreenTest, ProjectSheetSearchesAndAppliesAtOnce)
{
    db().projectDao().createProject(QStringLiteral("Дом"), QStringLiteral("me"));
    db().projectDao().createProject(QStringLiteral("Разработка"), QStringLiteral("me"));
    ReportsScreen* screen = openReports();
    showActivityProjectFilter(screen, scope);
    settle();
    auto* search = app->window().findChild<QWidget*>(QStringLiteral("projectFilterSheet"))->findChild<QLineEdit*>();
    // "Все проекты" stays whatever is typed. The search ignores case and finds text inside a word,
    // as "раб" does in "Разработка", and the inbox also answers to the English "inb".
    const struct
    {
        const char* text;
        QStringList titles;
    } cases[] = {
        {"", {"Все проекты", "Входящие", "Дом", "Работа", "Разработка"}},
        {"inb", {"Все проекты", "Входящие"}},
        {"ВХОД", {"Все проекты", "Входящие"}},
        {"раб", {"Все проекты", "Работа", "Разработка"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        search->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(titlesOf(tilesOf(&app->window(), "projectFilterSheet")), c.titles);
    }
    // The last search is still in force, so index 1 is "Работа". The tap sets the filter with no
    // button to confirm it.
    tilesOf(&app->window(), "projectFilterSheet").at(1)->tap();
    EXPECT_EQ(scope.read(activityFeedFilterProvider)->filter().projectId, workId);
}

TEST_F(ReportsScreenTest, ProjectSheetTakesALiveChangeInPlaceKeepingTheTilesAndTheTypedSearch)
{
    ReportsScreen* screen = openReports();
    app->window().show();
    app->window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app->window()));
    showActivityProjectFilter(screen, scope);
    settle();
    auto* search = app->window().findChild<QWidget*>(QStringLiteral("projectFilterSheet"))->findChild<QLineEdit*>();
    search->setFocus();
    // insert() puts the letter in at the cursor as typing would, so the field has both text and
    // focus when the change arrives.
    search->insert(QStringLiteral("р"));
    ASSERT_EQ(titlesOf(tilesOf(&app->window(), "projectFilterSheet")), (QStringList{"Все проекты", "Работа"}));
    // The two tiles shown are remembered to see whether the update reuses them or makes new ones.
    const QPointer<FilterTile> all = tilesOf(&app->window(), "projectFilterSheet").at(0);
    const QPointer<FilterTile> work = tilesOf(&app->window(), "projectFilterSheet").at(1);

    // Another device renames the project and adds one that matches the search.
    ProjectChanges rename;
    rename.name = QStringLiteral("Работа и дела");
    db().projectDao().updateProject(workId, rename);
    db().projectDao().createProject(QStringLiteral("Дача и сад"), QStringLiteral("me"));

    QTRY_COMPARE(titlesOf(tilesOf(&app->window(), "projectFilterSheet")),
                 (QStringList{"Все проекты", "Дача и сад", "Работа и дела"}));
    ASSERT_TRUE(all && work) << "kept choices keep their tiles";
    EXPECT_EQ(tilesOf(&app->window(), "projectFilterSheet").at(0), all.data());
    EXPECT_EQ(tilesOf(&app->window(), "projectFilterSheet").at(2), work.data());
    // The update must leave the typing alone: both the text and the focus stay with the field.
    EXPECT_EQ(search->text(), QStringLiteral("р"));
    EXPECT_TRUE(search->hasFocus());

    // The tile was made before the rename and must still choose the same project, which is known
    // by its id and not by its name.
    work->tap();
    EXPECT_EQ(scope.read(activityFeedFilterProvider)->filter().projectId, workId);
}

TEST_F(ReportsScreenTest, TypeDialogAppliesOnlyOnOk)
{
    ReportsScreen* screen = openReports();
    auto filter = scope.read(activityFeedFilterProvider);
    filter->setGroups({ActivityEventGroup::Completed});

    showActivityTypeFilter(screen, scope);
    settle();
    QList<FilterTile*> tiles = tilesOf(&app->window(), "eventTypeDialog");
    ASSERT_EQ(tiles.size(), 8);
    // Completed is the group set above, so the dialog opens with the current filter marked.
    EXPECT_TRUE(tiles[3]->isSelected());
    // These taps change the dialog's own selection; after Cancel the filter must still hold
    // Completed alone.
    tiles[1]->tap();
    tiles[2]->tap();
    tiles[5]->tap();
    app->window().findChild<QWidget*>(QStringLiteral("eventTypeDialog"))->findChild<AppButton*>(QStringLiteral("cancelButton"))->click();
    settle();
    EXPECT_EQ(filter->filter().groups, QSet<ActivityEventGroup>{ActivityEventGroup::Completed});

    showActivityTypeFilter(screen, scope);
    settle();
    QWidget* dialog = nullptr;
    // The cancelled dialog may still be among the window's children under the same name, so the
    // visible one is taken.
    for (QWidget* candidate : app->window().findChildren<QWidget*>(QStringLiteral("eventTypeDialog")))
        if (candidate->isVisible())
            dialog = candidate;
    ASSERT_NE(dialog, nullptr);
    dialog->findChildren<FilterTile*>().first()->tap(); // "Все события"
    dialog->findChild<AppButton*>(QStringLiteral("okButton"))->click();
    // No groups means no limit on types. This differs from choosing every group, which would still
    // leave some entries out of the feed.
    EXPECT_TRUE(filter->filter().groups.isEmpty());
}

} // namespace
} // namespace korvane
