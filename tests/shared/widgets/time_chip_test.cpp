/*
 * Checks choosing a time through a chip and its picker dialog, and turning a month with a sideways
 * drag. The picker opens inside the fixture's window without blocking, so a test opens it, lets
 * events run and then finds its parts by object name. answerPicker() plays the user's part,
 * confirming a time or cancelling, and clears the dialog away. The swipe is tested twice: its
 * decision rule as a plain function, and the event watcher on a real widget.
 */
#include "shared/theme/theme_fixture.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/month_swipe.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/time_chip.h"
#include "shared/widgets/time_picker_dialog.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace korvane {

namespace {

class TimeChipTest : public test::KitWindowFixture
{
protected:
    // Returns null if no such child exists. With several of the same name it returns only one, so
    // an old picker must be deleted before the next is looked up.
    template<typename T>
    T* find(const QString& name) const
    {
        return window.findChild<T*>(name);
    }

    // Confirms the given time, or cancels when there is none.
    void answerPicker(const std::optional<QTime>& time)
    {
        QApplication::processEvents();
        auto* field = find<QTimeEdit>(QStringLiteral("timeField"));
        // A failed assertion leaves only this helper; the calling test goes on with its own
        // checks.
        ASSERT_NE(field, nullptr);
        if (time) {
            field->setTime(*time);
            find<AppButton>(QStringLiteral("timePickerDone"))->click();
        } else {
            // The cancel button is recognised by its caption, so a changed caption would leave the
            // dialog open.
            for (AppButton* button : window.findChildren<AppButton*>()) {
                if (button->text() == QStringLiteral("Отмена"))
                    button->click();
            }
        }
        QApplication::processEvents();
        // Without this the closed picker could still be a child of the window, and the next search
        // for timeField might find it.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

// The time field has no stock spin arrows; the chevrons beside it step the hours
// (where the caret starts) and wrap round midnight, as its keys do.
TEST_F(TimeChipTest, ThePickersChevronsStepTheTime)
{
    ModalRoute* route = showTimePickerDialog(&window, QTime(23, 30), QStringLiteral("Напоминание"));
    QApplication::processEvents();
    auto* field = find<QTimeEdit>(QStringLiteral("timeField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->buttonSymbols(), QAbstractSpinBox::NoButtons);
    auto* up = find<QAbstractButton>(QStringLiteral("timeStepUp"));
    auto* down = find<QAbstractButton>(QStringLiteral("timeStepDown"));
    ASSERT_TRUE(up && down);
    EXPECT_TRUE(up->isVisible());
    up->click();
    // One hour up from 23:30 wraps to 00:30; the minutes stay as they were.
    EXPECT_EQ(field->time(), QTime(0, 30));
    down->click();
    down->click();
    // Two steps down go from 00:30 back over midnight to 23:30 and then to 22:30.
    EXPECT_EQ(field->time(), QTime(22, 30));
    route->dismiss();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TimeChipTest, ATapOpensThePickerAndOnlyAPickedTimeIsTaken)
{
    auto* chip = new TimeChip(QStringLiteral("Время"), QStringLiteral("Убрать время"), &window);
    chip->show();
    QSignalSpy chosen(chip, &TimeChip::timeChosen);
    auto* button = find<AppButton>(QStringLiteral("timeChipButton"));
    auto* clear = find<QToolButton>(QStringLiteral("timeChipClear"));
    EXPECT_EQ(button->text(), QStringLiteral("Время"));
    EXPECT_FALSE(clear->isVisible());

    // Opening sets nothing: the picker starts at 09:00 and a cancel leaves no time.
    button->click();
    QApplication::processEvents();
    EXPECT_EQ(find<QTimeEdit>(QStringLiteral("timeField"))->time(), QTime(9, 0));
    // The 09:00 shown in the open picker is only a suggestion; the chip takes nothing until it is
    // confirmed.
    EXPECT_EQ(chip->time(), std::nullopt);
    answerPicker(std::nullopt);
    EXPECT_EQ(chip->time(), std::nullopt);
    EXPECT_EQ(chosen.size(), 0);

    button->click();
    answerPicker(QTime(14, 30));
    EXPECT_EQ(chip->time(), QTime(14, 30));
    EXPECT_EQ(button->text(), QStringLiteral("14:30"));
    EXPECT_TRUE(clear->isVisible());
    // Only the confirmed time was announced; the earlier cancel sent no signal.
    EXPECT_EQ(chosen.size(), 1);

    // The picker opens at the chosen time; a cancel keeps it.
    button->click();
    QApplication::processEvents();
    EXPECT_EQ(find<QTimeEdit>(QStringLiteral("timeField"))->time(), QTime(14, 30));
    answerPicker(std::nullopt);
    EXPECT_EQ(chip->time(), QTime(14, 30));

    clear->click();
    EXPECT_EQ(chip->time(), std::nullopt);
    EXPECT_EQ(button->text(), QStringLiteral("Время"));
    // Clearing announces a change too, while the cancel before it did not: one choice and one
    // clear make two.
    EXPECT_EQ(chosen.size(), 2);
}

TEST_F(TimeChipTest, APrefixAndAStartOfItsOwn)
{
    auto* chip = new TimeChip(QStringLiteral("Начало (не указано)"), QStringLiteral("Очистить"), &window);
    chip->setPrefix(QStringLiteral("Начало: "));
    chip->setStartTime([] { return QTime(19, 0); });
    chip->show();
    // Returns with the picker still open, which is why the test can inspect and answer it
    // afterwards.
    chip->openPicker();
    QApplication::processEvents();
    EXPECT_EQ(find<QTimeEdit>(QStringLiteral("timeField"))->time(), QTime(19, 0));
    // Confirming the suggested time unchanged still counts as choosing it.
    answerPicker(QTime(19, 0));
    // The prefix goes before a chosen time and replaces the longer caption given for the empty
    // state.
    EXPECT_EQ(find<AppButton>(QStringLiteral("timeChipButton"))->text(), QStringLiteral("Начало: 19:00"));
}

TEST(MonthSwipe, OnlyAQuickSidewaysDragTurnsTheMonth)
{
    const struct
    {
        const char* name;
        double sumX;
        double sumY;
        double velocityX;
        // 1 turns to the next month, -1 to the previous one, and 0 leaves it alone.
        int step;
    } cases[] = {
        {"quick to the left: the next month", -120, 10, -800, 1},
        {"quick to the right: the previous month", 120, 10, 800, -1},
        {"exactly 300 px/s counts", -60, 0, -300, 1},
        {"too slow", -200, 0, -299, 0},
        {"no speed at all", -200, 0, 0, 0},
        {"mostly downwards", -60, 50, -900, 0},
        {"sideways 1.5 times the vertical run counts", -75, 50, -900, 1},
        {"a flick that ends against its run follows the flick", -40, 0, 500, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sideways run must be at least 1.5 times the vertical one: 60 against 50 is 1.2 and
        // fails, 75 against 50 is exactly 1.5 and passes. The speed must reach 300 in either
        // direction, and its sign, not that of the distance, picks the month: -40 with a speed of
        // 500 gives -1.
        EXPECT_EQ(monthSwipeStep(c.sumX, c.sumY, c.velocityX), c.step);
    }
}

TEST_F(TimeChipTest, ASwipeOverTheWatchedWidgetIsReportedAndItsReleaseEaten)
{
    struct ReleaseCounter : QWidget
    {
        using QWidget::QWidget;
        int releases = 0;
        // Counts the releases that get through to the widget, which shows whether the watcher kept
        // one back.
        void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
    };
    auto* grid = new ReleaseCounter(&window);
    grid->setGeometry(0, 0, 400, 300);
    grid->show();
    QList<int> steps;
    MonthSwipe swipe([&steps](int step) { steps << step; }, &window);
    swipe.watch(grid);

    // A tap picks (the release reaches the grid); a quick drag to the left turns.
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_EQ(grid->releases, 1);
    EXPECT_TRUE(steps.isEmpty());
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(300, 150));
    // Four moves at x 260, 220, 180 and 140. With the release at 120 the drag covers 180 px to the
    // left and 2 px down, clearly sideways.
    for (int x = 260; x >= 140; x -= 40)
        QTest::mouseMove(grid, QPoint(x, 152));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(120, 152));
    EXPECT_EQ(steps, QList<int>{1});
    // Still the one release from the tap: the drag's release was held back, so a swipe does not
    // also pick a day under the pointer.
    EXPECT_EQ(grid->releases, 1);
}

} // namespace korvane
