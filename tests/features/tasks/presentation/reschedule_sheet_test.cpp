/*
 * Opens the reschedule sheet in a test window and checks what it hands back when saved. One test
 * goes through the nested time picker, first cancelling and then choosing a time; the other swipes
 * across the calendar and reads the month title. The sheet reports through a callback that stores
 * its result in the fixture, so a test opens the sheet, acts on its widgets, saves and then reads
 * the stored answer.
 */
#include "features/tasks/domain/task_date_wording.h"
#include "features/tasks/presentation/reschedule_sheet.h"
#include "shared/theme/app_motion.h"
#include "shared/util/capitalize_first.h"
#include "shared/util/local_date_time.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/time_chip.h"

#include "task_view_fixture.h"

#include <QLabel>
#include <QTimeEdit>

namespace korvane {
namespace {

class RescheduleSheetTest : public test::TaskViewFixture
{
protected:
    // Closed pickers leave at once instead of fading out.
    RescheduleSheetTest() { AppMotion::setReducedOverride(true); }
    // The override is static and would otherwise carry over into later tests.
    ~RescheduleSheetTest() override { AppMotion::setReducedOverride(std::nullopt); }

    void open(const std::optional<QDateTime>& initial = std::nullopt)
    {
        RescheduleSheetOptions options;
        options.initialDate = initial;
        showRescheduleSheet(&window(), scope(), options, [this](std::optional<RescheduleResult> result) {
            answered = true;
            answer = result;
        });
        pump();
    }

    template<typename T>
    T* find(const QString& name)
    {
        return window().findChild<T*>(name);
    }

    // The open picker's field (a closed one may not be deleted yet).
    QTimeEdit* timeField()
    {
        for (QTimeEdit* field : window().findChildren<QTimeEdit*>(QStringLiteral("timeField"))) {
            if (field->isVisible())
                return field;
        }
        return nullptr;
    }

    // Passing no time presses the cancel button, which is found by its label; a time is set in the
    // field and confirmed.
    void answerTimePicker(const std::optional<QTime>& time)
    {
        QTimeEdit* field = timeField();
        ASSERT_NE(field, nullptr);
        if (time) {
            field->setTime(*time);
            field->parentWidget()->findChild<AppButton*>(QStringLiteral("timePickerDone"))->click();
        } else {
            for (AppButton* button : field->parentWidget()->findChildren<AppButton*>()) {
                if (button->text() == QStringLiteral("Отмена"))
                    button->click();
            }
        }
        pump();
        // Delivers the closed picker's deletion now, so a second opening does not meet its
        // leftovers.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Kept apart from the answer, since a callback with an empty result would otherwise look like
    // no callback at all.
    bool answered = false;
    std::optional<RescheduleResult> answer;
};

TEST_F(RescheduleSheetTest, TimeOpensThePickerAndOnlyAPickedTimeApplies)
{
    open();
    auto* chip = find<TimeChip>(QStringLiteral("rescheduleTime"));
    ASSERT_NE(chip, nullptr);
    auto* timeButton = chip->findChild<AppButton*>(QStringLiteral("timeChipButton"));
    timeButton->click();
    pump();
    // Nothing is chosen by opening the picker, and a cancel chooses nothing either.
    ASSERT_NE(timeField(), nullptr);
    // The picker suggests 9:00, yet the chip stays empty until a time is confirmed.
    EXPECT_EQ(timeField()->time(), QTime(9, 0));
    EXPECT_EQ(chip->time(), std::nullopt);
    answerTimePicker(std::nullopt);
    EXPECT_EQ(chip->time(), std::nullopt);
    EXPECT_FALSE(answered);

    timeButton->click();
    pump();
    answerTimePicker(QTime(14, 30));
    EXPECT_EQ(chip->time(), QTime(14, 30));
    find<AppButton>(QStringLiteral("rescheduleSave"))->click();
    pump();
    ASSERT_TRUE(answered);
    ASSERT_TRUE(answer && answer->date);
    // The sheet was opened without a date, so the picked time lands on today.
    EXPECT_EQ(*answer->date, localDateTime(QDate::currentDate(), QTime(14, 30)));
}

TEST_F(RescheduleSheetTest, ASidewaysSwipeOverTheCalendarTurnsTheMonth)
{
    const QDate start(2026, 5, 20);
    open(localDateTime(start, QTime(0, 0)));
    auto* month = find<QLabel>(QStringLiteral("rescheduleMonth"));
    auto* grid = find<QWidget>(QStringLiteral("rescheduleCalendar"));
    ASSERT_NE(month, nullptr);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(month->text(), capitalizeFirst(monthTitle(QDate(2026, 5, 1))));

    // Drags in four equal steps at mid-height, one pixel lower than the press. Whole-number
    // division can leave the last move a few pixels short, and the release then ends exactly at
    // the target.
    const auto swipe = [grid](int fromX, int toX) {
        const int y = grid->height() / 2;
        QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(fromX, y));
        const int step = (toX - fromX) / 4;
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(grid, QPoint(fromX + i * step, y + 1));
        QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(toX, y + 1));
        pump();
    };
    // Right to left goes forward, from May to June.
    swipe(grid->width() - 20, 20);
    EXPECT_EQ(month->text(), capitalizeFirst(monthTitle(QDate(2026, 6, 1))));
    // Left to right goes back: two swipes lead from June through May to April, one month before
    // the start.
    swipe(20, grid->width() - 20);
    swipe(20, grid->width() - 20);
    EXPECT_EQ(month->text(), capitalizeFirst(monthTitle(QDate(2026, 4, 1))));
    // A swipe picks no day: saving returns the day the sheet opened with.
    find<AppButton>(QStringLiteral("rescheduleSave"))->click();
    pump();
    ASSERT_TRUE(answer && answer->date);
    // The title shows April by now, but the answer is still 20 May.
    EXPECT_EQ(answer->date->date(), start);
}

} // namespace
} // namespace korvane
