/*
 * Drives the habit table and the habit form with synthetic clicks and key presses, plus a few
 * direct calls, and checks the result in the widgets, the mark provider and the habit DAO. Tests
 * that need existing habits create them through the controller read from the fixture's scope, and
 * the screen is then built on that same scope, so both work on the same data. settle() has to run
 * after the screen is built and after a submitted change, before the provider or the table is
 * read. Errors that appear or vanish on a direct save or key press are checked at once.
 */
#include "database/daos/habit_dao.h"
#include "features/habits/application/habit_controller.h"
#include "features/habits/application/habit_providers.h"
#include "features/habits/presentation/habit_confetti.h"
#include "features/habits/presentation/habit_form_screen.h"
#include "features/habits/presentation/habit_table_view.h"
#include "features/habits/presentation/habits_screen.h"
#include "features/notifications/application/notification_service_provider.h"
#include "shared/theme/app_motion.h"
#include "shared/widgets/app_button.h"
#include "support/provider_fixture.h"
#include "support/recording_notification_service.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Puts a recording notification service into the scope and fixes the motion setting, so that
// neither the notifications nor the confetti depend on the machine running the tests.
class HabitScreensTest : public ProviderFixture
{
protected:
    HabitScreensTest()
    {
        // The constructor body runs after m_alerts is built, so the scope receives the address of
        // a live object. The override has to come before the first read of the controller, which
        // controller() puts off until a test asks for it.
        scope().overrideWithValue(notificationServiceProvider, static_cast<NotificationService*>(&m_alerts));
        AppMotion::setReducedOverride(false);
    }
    // The motion override is set through a static call and would outlast the test, so it is taken
    // back here; otherwise the next test in the process would inherit it.
    ~HabitScreensTest() override { AppMotion::setReducedOverride(std::nullopt); }

    HabitController& controller() { return *scope().read(habitControllerProvider); }

    // Returns the new habit's id. With the defaults the habit is a plain yes/no one with target 0.
    QString addHabit(const QString& name, bool measurable = false, double target = 0)
    {
        HabitDraft draft;
        draft.name = name;
        draft.measurable = measurable;
        draft.target = target;
        return controller().createHabit(draft);
    }

    RecordingNotificationService m_alerts;
};

TEST_F(HabitScreensTest, TappingADayCellMarksItAndTappingAgainClearsIt)
{
    const QString id = addHabit("Зарядка");
    HabitsScreen screen(scope());
    screen.resize(900, 600);
    screen.show();
    settle();
    HabitTableView* table = screen.table();
    ASSERT_EQ(table->habitCount(), 1);
    const QDate today = table->shownDays().first();
    EXPECT_EQ(today, QDate::currentDate());

    // Cell (0, 0) is the first habit on the first shown day, which was just checked to be today.
    // The click goes to the viewport because a scroll area gets its mouse events there.
    const QPoint cell = table->cellRect(0, 0).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
    settle();
    auto marks = habitMarksForProvider.watch(scope(), id);
    EXPECT_EQ(valueOf(marks), (HabitValues{{dateKeyFor(today), 1.0}}));
    // The search starts at the window, so the burst is found wherever in that widget tree it is
    // parented.
    EXPECT_EQ(screen.window()->findChildren<ConfettiBurst*>().size(), 1);

    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
    settle();
    // Clearing leaves no entry for the day at all, rather than an entry with value 0.
    EXPECT_TRUE(valueOf(marks).isEmpty());
}

TEST_F(HabitScreensTest, ARowClickOpensTheHabitAndReducedMotionShowsNoConfetti)
{
    AppMotion::setReducedOverride(true);
    const QString id = addHabit("Чтение");
    HabitsScreen screen(scope());
    screen.resize(900, 600);
    screen.show();
    settle();
    QSignalSpy navigation(&screen, &HabitsScreen::navigationRequested);
    const QRect row = screen.table()->rowRect(0);
    // A point 60 pixels in from the row's left edge lies outside the day cells, so the click opens
    // the habit instead of marking a day.
    QTest::mouseClick(screen.table()->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 60, row.center().y()));
    ASSERT_EQ(navigation.size(), 1);
    EXPECT_EQ(navigation.first().first().toString(), "/habits/" + id);

    // The handler is called directly with 0.0 as the day's present value, the case that would
    // otherwise celebrate a new mark.
    screen.onCellClicked(*db().habitDao().findHabit(id), QDate::currentDate(), 0.0);
    EXPECT_TRUE(screen.window()->findChildren<ConfettiBurst*>().isEmpty());
}

TEST_F(HabitScreensTest, AnAmountThatIsNoNumberIsRefusedAndTheDayKeepsItsValue)
{
    const QString id = addHabit("Бег", true, 10);
    const QDate today = QDate::currentDate();
    // The day starts out at 5, so a refused entry can be told apart both from a cleared day and
    // from a newly written one.
    controller().setValue(QDateTime(today, QTime(0, 0)), id, 5);
    HabitsScreen screen(scope());
    screen.resize(900, 600);
    screen.show();
    settle();
    auto marks = habitMarksForProvider.watch(scope(), id);

    // For a measurable habit a cell click opens an amount field instead of toggling the day. The
    // field and its error label are looked up by object name from the window.
    screen.onCellClicked(*db().habitDao().findHabit(id), today, 5.0);
    settle();
    auto* field = screen.window()->findChild<QLineEdit*>("habitValueField");
    ASSERT_NE(field, nullptr);
    auto* error = screen.window()->findChild<QLabel*>("habitValueError");
    ASSERT_NE(error, nullptr);
    // The inputs fail for different reasons: a unit after the number, a word that number parsers
    // may accept as infinity, a second decimal point, and a number above the upper limit. The same
    // field serves all four, so a refusal must leave the editor open.
    for (const QString& text : {QStringLiteral("12 км"), QStringLiteral("inf"), QStringLiteral("1.2.3"),
                                QStringLiteral("2000000000")}) {
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
        EXPECT_TRUE(error->isVisible()) << text.toStdString();
        EXPECT_EQ(error->text(), "Введите число от 0 до 1 000 000 000");
        EXPECT_EQ(field->text(), text) << "the typed text stays for correcting";
        EXPECT_EQ(valueOf(marks), (HabitValues{{dateKeyFor(today), 5.0}})) << text.toStdString();
    }

    // An edit alone hides the error, before anything is submitted: Backspace cuts 2000000000 to
    // 200000000 and the label goes at once.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_FALSE(error->isVisible());
    // A comma works as the decimal separator, so "7,5" is stored as 7.5 and replaces the 5.
    field->setText("7,5");
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(valueOf(marks), (HabitValues{{dateKeyFor(today), 7.5}}));
}

TEST_F(HabitScreensTest, ArchiveViewListsArchivedHabits)
{
    addHabit("Активная");
    const QString archived = addHabit("Старая");
    controller().setArchived(archived, true);
    HabitsScreen screen(scope());
    screen.resize(900, 600);
    screen.show();
    settle();
    // One of the two habits is archived, so both views must show exactly one row. An archive view
    // that added to the active list would show two.
    EXPECT_EQ(screen.table()->habitCount(), 1);
    screen.setShowArchived(true);
    settle();
    EXPECT_EQ(screen.table()->habitCount(), 1);
    EXPECT_TRUE(screen.findChild<QLabel*>() != nullptr);
}

TEST_F(HabitScreensTest, FormRefusesABlankNameAndSavesTargetsWithACommaOrPoint)
{
    // No id means a new habit, and the last argument asks for the measurable kind, which is stored
    // below as type 1.
    HabitFormScreen form(scope(), std::nullopt, true);
    // isVisible() is true only when the parents are shown too, so the error checks need the form
    // on screen.
    form.show();
    QSignalSpy navigation(&form, &HabitFormScreen::navigationRequested);
    form.nameField()->setText("   ");
    form.save();
    EXPECT_TRUE(form.nameError()->isVisible());
    EXPECT_EQ(form.nameError()->text(), "Введите название привычки");
    EXPECT_TRUE(db().habitDao().allHabits(true).isEmpty());
    QTest::keyClick(form.nameField(), Qt::Key_B);
    EXPECT_FALSE(form.nameError()->isVisible());

    form.nameField()->setText("Бег");
    form.targetField()->setText("1,5");
    form.setColorText("#2BB673");
    form.save();
    // The spy has been listening since before the refused save, so a count of one also proves that
    // the blank name did not navigate away.
    ASSERT_EQ(navigation.size(), 1);
    EXPECT_EQ(navigation.first().first().toString(), "/habits");
    const QList<HabitRow> habits = db().habitDao().allHabits(true);
    ASSERT_EQ(habits.size(), 1);
    EXPECT_EQ(habits.first().type, 1);
    EXPECT_DOUBLE_EQ(habits.first().target, 1.5);
    EXPECT_EQ(habits.first().color, "#2BB673");
}

TEST_F(HabitScreensTest, ATargetOutOfRangeIsRefusedUnderTheTargetField)
{
    HabitFormScreen form(scope(), std::nullopt, true);
    form.show();
    form.nameField()->setText("Бег");
    // One value lies above the range and one below it, and both give the same message. The name is
    // valid, so the error may show only under the target.
    for (const QString& target : {QStringLiteral("2000000000"), QStringLiteral("-3")}) {
        form.targetField()->setText(target);
        form.save();
        EXPECT_TRUE(form.targetError()->isVisible()) << target.toStdString();
        EXPECT_EQ(form.targetError()->text(), "Введите число от 0 до 1 000 000 000");
        EXPECT_FALSE(form.nameError()->isVisible());
        EXPECT_EQ(form.targetField()->text(), target);
        EXPECT_TRUE(db().habitDao().allHabits(true).isEmpty());
    }
    QTest::keyClick(form.targetField(), Qt::Key_Backspace);
    EXPECT_FALSE(form.targetError()->isVisible());
}

TEST_F(HabitScreensTest, EditingFillsTheFormOnceWithTheStoredFrequency)
{
    HabitDraft draft;
    draft.name = QStringLiteral("Плавание");
    draft.measurable = true;
    draft.target = 2.5;
    draft.atMost = true;
    // Four times in seven days has to appear as the first choice of the frequency box, already
    // selected, and survive the save below.
    draft.frequency = {4, 7};
    draft.reminderMinutes = 450;
    const QString id = controller().createHabit(draft);

    // The last argument says not measurable, yet the form must report measurable: for an existing
    // habit the stored kind decides.
    HabitFormScreen form(scope(), id, false);
    settle();
    EXPECT_EQ(form.nameField()->text(), "Плавание");
    // The target is shown with a comma, 2.5 as "2,5", and saving has to read that form back.
    EXPECT_EQ(form.targetField()->text(), "2,5");
    EXPECT_TRUE(form.isMeasurable());
    EXPECT_EQ(form.frequencyField()->itemText(0), "4 раза в неделю");
    EXPECT_EQ(form.frequencyField()->currentIndex(), 0);
    EXPECT_EQ(form.targetTypeField()->currentText(), "Не больше");
    EXPECT_EQ(form.reminderMinutes(), 450);

    // Saving the untouched form must not change the habit: the frequency stays 4 over 7, and "at
    // most" comes back as target type 1.
    form.save();
    const auto stored = db().habitDao().findHabit(id);
    EXPECT_EQ(stored->freqNumerator, 4);
    EXPECT_EQ(stored->freqDenominator, 7);
    EXPECT_EQ(stored->targetType, 1);
}

} // namespace
