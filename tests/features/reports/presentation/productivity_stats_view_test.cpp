/*
 * Exercises the statistics page from its wording to its live widgets. The first tests check the
 * Russian phrases for streaks and overdue dates; the rest share one fixture with a provider scope
 * on a test database. They open the detail sheet with and without rows, lay the cards out on both
 * sides of a width limit, choose a period, and check that new data changes the figures without
 * replacing the widgets. The page loads asynchronously, so its tests wait until its state is
 * "body" before looking for children.
 */
#include "database/daos/project_dao.h"
#include "database/daos/task_dao.h"
#include "features/reports/presentation/productivity_stats_view.h"
#include "features/reports/presentation/stat_card.h"
#include "features/reports/presentation/stat_detail_sheet.h"
#include "database/database_providers.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/inline_error.h"
#include "support/database_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace korvane {
namespace {

TEST(StatsWordsTest, StreakTakesTheRussianCountForm)
{
    // 11 and 112 take "дней" although they end in 1 and 2, while 21 and 22 follow 1 and 2.
    const std::pair<int, const char*> cases[] = {{0, "дней подряд"}, {1, "день подряд"},   {2, "дня подряд"},
                                                 {5, "дней подряд"}, {11, "дней подряд"},  {21, "день подряд"},
                                                 {22, "дня подряд"}, {112, "дней подряд"}};
    for (const auto& [streak, words] : cases) {
        SCOPED_TRACE(streak);
        EXPECT_EQ(streakWords(streak), QString::fromUtf8(words));
    }
}

TEST(StatsWordsTest, OverdueMetaCountsCalendarDays)
{
    const QDate today(2026, 3, 30); // the day after the spring change in Berlin
    // The words go by dates and not by hours passed: 28 March 23:30 is about one day before the
    // start of 30 March, yet it reads as 2 days ago. A task due today gets the date alone, with no
    // words after it.
    const struct
    {
        std::optional<QDateTime> due;
        const char* meta;
    } cases[] = {
        {std::nullopt, "без даты"},
        {QDateTime(QDate(2026, 3, 29), QTime(0, 0)), "срок 29 мар., вчера"},
        {QDateTime(QDate(2026, 3, 28), QTime(23, 30)), "срок 28 мар., 2 дня назад"},
        {QDateTime(QDate(2026, 3, 25), QTime(0, 0)), "срок 25 мар., 5 дней назад"},
        {QDateTime(QDate(2026, 3, 9), QTime(0, 0)), "срок 9 мар., 21 день назад"},
        {QDateTime(QDate(2026, 3, 30), QTime(8, 0)), "срок 30 мар."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meta);
        EXPECT_EQ(overdueMeta(c.due, today), QString::fromUtf8(c.meta));
    }
}

class StatDetailSheetTest : public test::DatabaseFixture
{
protected:
    StatDetailSheetTest()
    {
        // The views read their data through the scope, so this override is what points them at the
        // test database.
        scope.overrideWithValue(databaseProvider, &db());
        window.resize(1000, 800);
        window.show();
    }

    // One overdue task, enough for the sheet to show its list and its action button.
    QList<StatTaskRowData> rows()
    {
        TaskEntry task;
        task.id = QStringLiteral("t1");
        task.title = QStringLiteral("Оплатить счёт");
        task.priority = 1;
        return {{task, QStringLiteral("срок 1 мар."), false}};
    }

    ProviderScope scope;
    QWidget window;
};

TEST_F(StatDetailSheetTest, AFailedActionShowsItsMessageAndCanBeTriedAgain)
{
    int runs = 0;
    bool fail = true;
    // The action captures runs and fail by reference, so the same button can first fail and then
    // succeed.
    showStatDetailSheet(&window, scope, QStringLiteral("Просроченные задачи"), QStringLiteral("…"), rows(),
                        QStringLiteral("Пусто"), StatDetailAction{QStringLiteral("Перенести всё на сегодня"), [&] {
                            ++runs;
                            if (fail)
                                throw UserFacingError(QStringLiteral("Нет связи с базой"));
                        }});
    QApplication::processEvents();
    auto* button = window.findChild<AppButton*>(QStringLiteral("statDetailAction"));
    ASSERT_NE(button, nullptr);
    button->click();
    // click() runs the action before it returns. The exception must end inside the sheet and show
    // as a message, and the button must be enabled again for a second try.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(button->isEnabled());
    auto* error = window.findChild<InlineError*>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message(), QStringLiteral("Нет связи с базой"));
    EXPECT_FALSE(error->isHidden());

    fail = false;
    button->click();
    EXPECT_EQ(runs, 2);
    // Gives the sheet time to close and be deleted. findChild also finds hidden widgets, so the
    // null below means it is gone and not just out of sight.
    QTest::qWait(400);
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("statDetail")), nullptr);
}

TEST_F(StatDetailSheetTest, NoRowsShowTheEmptyTextAndNoAction)
{
    // An action is passed on purpose: with no rows there is nothing to act on, so the sheet must
    // leave its button out.
    showStatDetailSheet(&window, scope, QStringLiteral("Просроченные задачи"), QStringLiteral("…"), {},
                        QStringLiteral("Просроченных задач нет 🎉"),
                        StatDetailAction{QStringLiteral("Перенести всё на сегодня"), [] {}});
    QApplication::processEvents();
    EXPECT_EQ(window.findChild<AppButton*>(QStringLiteral("statDetailAction")), nullptr);
    auto* empty = window.findChild<QLabel*>(QStringLiteral("statDetailEmpty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("Просроченных задач нет 🎉"));
}

} // namespace
} // namespace korvane

namespace korvane {
namespace {

TEST_F(StatDetailSheetTest, CardsStandInOneRowFrom720Pixels)
{
    TasksCompanion late = TasksCompanion::insert(QStringLiteral("late"), QStringLiteral("Просроченная"));
    late.dueDate = Value<QDateTime>(QDateTime(QDate::currentDate().addDays(-3), QTime(0, 0)));
    db().taskDao().createTask(late, {});
    // The widths on either side of the limit: at 719 the two cards stand at different heights, at
    // 720 at the same one.
    for (const int width : {719, 720}) {
        SCOPED_TRACE(width);
        QWidget host;
        host.resize(width, 800);
        // The host owns the view and is destroyed at the end of each round, so the second width
        // starts with a new page.
        auto* view = new ProductivityStatsView(scope, &host);
        view->resize(width, 800);
        host.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->state() == QStringLiteral("body"); }, 20000));
        QApplication::processEvents();
        QWidget* today = view->findChild<QWidget*>(QStringLiteral("cardToday"));
        QWidget* week = view->findChild<QWidget*>(QStringLiteral("cardWeek"));
        ASSERT_TRUE(today && week);
        // Compares two conditions, so one line checks that the cards share a row at 720 and that
        // they do not at 719.
        EXPECT_EQ(today->y() == week->y(), width >= 720);
    }
}

} // namespace
} // namespace korvane

namespace korvane {
namespace {

TEST_F(StatDetailSheetTest, ARangeChipChoosesThePeriodAndTheRebuiltChartShowsItSelected)
{
    QWidget host;
    host.resize(1000, 800);
    auto* view = new ProductivityStatsView(scope, &host);
    view->resize(1000, 800);
    host.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->state() == QStringLiteral("body"); }, 20000));
    // Looks the chip up by name on each call, because choosing a period rebuilds the chart and a
    // pointer kept from before could dangle.
    auto chip = [&](const char* name) { return view->findChild<Chip*>(QString::fromLatin1(name)); };
    ASSERT_NE(chip("range7"), nullptr);
    EXPECT_TRUE(chip("range7")->isSelected());

    QTest::mouseClick(chip("range30"), Qt::LeftButton);
    // The null check covers a moment in the rebuild when no chip of that name exists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chip("range30") && chip("range30")->isSelected(); }, 20000));
    EXPECT_FALSE(chip("range7")->isSelected());
}

} // namespace
} // namespace korvane

namespace korvane {
namespace {

TEST_F(StatDetailSheetTest, ATaskCompletedElsewhereUpdatesTheFiguresInPlaceKeepingScrollAndFocus)
{
    const QString home = db().projectDao().createProject(QStringLiteral("Дом"));
    // Adds a task already completed at this moment, in the given project; the id serves as the
    // title too.
    const auto completeNow = [&](const QString& id) {
        TasksCompanion task = TasksCompanion::insert(id, id);
        task.projectId = Value<QString>(home);
        task.isCompleted = Value<bool>(true);
        task.completedAt = Value<QDateTime>(QDateTime::currentDateTime());
        db().taskDao().createTask(task, {});
    };
    completeNow(QStringLiteral("first"));
    QWidget host;
    // Low enough that the page does not fit and has to scroll, which the check of the scroll
    // position needs.
    host.resize(1000, 420);
    auto* view = new ProductivityStatsView(scope, &host);
    view->resize(1000, 420);
    host.show();
    host.activateWindow();
    // A widget has keyboard focus only in an active window, so the focus check below depends on
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->state() == QStringLiteral("body"); }, 20000));
    auto* today = view->findChild<StatCard*>(QStringLiteral("cardToday"));
    ASSERT_TRUE(today);
    QTRY_COMPARE(today->valueText(), QStringLiteral("1"));
    // A QPointer turns null when its widget is deleted, so it shows a rebuilt card even if a new
    // one has taken the same name.
    const QPointer<StatCard> card = today;
    // Searches afresh each time, so the row on screen now can be compared with the one remembered.
    const auto rowOfHome = [&] {
        return view->findChild<QWidget*>(QStringLiteral("topProjects"))->findChild<QWidget*>(QStringLiteral("distributionRow"));
    };
    const QPointer<QWidget> homeRow = rowOfHome();
    const QPointer<QWidget> chip = view->findChild<QWidget*>(QStringLiteral("range30"));
    auto* reset = view->findChild<QWidget*>(QStringLiteral("resetStats"));
    ASSERT_TRUE(homeRow && chip && reset);
    QScrollBar* scroll = view->findChild<QScrollArea*>(QStringLiteral("statsScroll"))->verticalScrollBar();
    // setValue cuts its argument to the scroll range, so the range must have grown past 150 first
    // or the position set would be smaller.
    QTRY_VERIFY(scroll->maximum() > 150);
    scroll->setValue(150);
    reset->setFocus();

    // Another device completes a second task in the same project.
    completeNow(QStringLiteral("second"));
    // Polls until the write has come through the providers; what follows then checks how the page
    // took it in.
    QTRY_COMPARE(today->valueText(), QStringLiteral("2"));
    QApplication::processEvents();
    ASSERT_TRUE(card && homeRow && chip) << "the cards, the rows and the chips stay";
    // Staying alive is not enough: the remembered card must also be the one the page shows under
    // that name.
    EXPECT_EQ(view->findChild<StatCard*>(QStringLiteral("cardToday")), card.data());
    EXPECT_EQ(rowOfHome(), homeRow.data());
    EXPECT_EQ(scroll->value(), 150);
    EXPECT_TRUE(reset->hasFocus());
    // Both tasks were completed just now, so both fall in the period shown.
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("rangeTotal"))->text(), QStringLiteral("Всего за период: 2"));
}

} // namespace
} // namespace korvane
