/*
 * Drives a GuestLinkForm through its own radios, checkboxes, switches and text fields and checks
 * the GuestLinkDraft it emits. The fixture feeds the form live section and task lists and a fixed
 * clock, then stores each submitted draft in one optional, so an empty optional means that the
 * form refused to submit. Tests therefore act first, call submit() and then look at both the
 * optional and the error text. A derived fixture swaps in an empty section list to reach the
 * picker's empty state.
 */
#include "features/guest_access/presentation/guest_id_picker.h"
#include "features/guest_access/presentation/guest_link_form.h"
#include "features/guest_access/presentation/guest_scope_option.h"
#include "shared/widgets/settings_toggle.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "support/temp_database.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane {

namespace {

// Expiry expectations count from this noon: the picker starts 14 days later, on 24 March, and the
// end of 10 March still lies in the future.
const QDateTime kFormNow(QDate(2026, 3, 10), QTime(12, 0));

SectionEntry section(const QString& id, const QString& name)
{
    SectionEntry entry{};
    entry.id = id;
    entry.name = name;
    return entry;
}

TaskEntry task(const QString& id, const QString& title, bool completed = false)
{
    TaskEntry entry{};
    entry.id = id;
    entry.title = title;
    entry.isCompleted = completed;
    return entry;
}

// The base constructor builds and shows the form, so a derived fixture can vary the sections only
// through the constructor argument. The three tasks include one completed, "t2", which the task
// picker has to leave out.
class GuestLinkFormTest : public testing::Test
{
protected:
    explicit GuestLinkFormTest(QList<SectionEntry> sectionRows = {section("s1", "Смета"), section("s2", "Закупки")})
    {
        sections->setValue(AsyncValue<QList<SectionEntry>>::data(sectionRows));
        tasks->setValue(AsyncValue<QList<TaskEntry>>::data(
            {task("t1", "Согласовать план кухни"), task("t2", "Готово", true), task("t3", "Заказать плитку")}));
        GuestLinkForm::Sources sources{sections, tasks, [] { return kFormNow; }};
        form = std::make_unique<GuestLinkForm>(sources, nullptr);
        form->resize(520, 900);
        // isVisible() is true only when all ancestors are shown too, so the visibility checks
        // below depend on the form being shown here.
        form->show();
        QObject::connect(form.get(), &GuestLinkForm::submitted, [this](const GuestLinkDraft& draft) { result = draft; });
    }

    void chooseScope(GuestScope scope)
    {
        // Clicking the radio rather than setting a scope sends the change through the same signals
        // as a user's choice. A scope without an option would leave the form as it was.
        for (GuestScopeOption* option : form->findChildren<GuestScopeOption*>()) {
            if (option->scope() == scope)
                option->radio()->click();
        }
    }
    void tick(GuestIdPicker* picker, const QString& id)
    {
        // Each checkbox carries its row's id in its object name, so the lookup works only for ids
        // the picker offers; there is no null check.
        picker->findChild<QCheckBox*>(QStringLiteral("pick:") + id)->click();
    }
    void flip(const char* name)
    {
        form->findChild<SettingsToggle*>(QStringLiteral("switch:") + QString::fromUtf8(name))->click();
    }

    std::shared_ptr<LiveValue<QList<SectionEntry>>> sections = std::make_shared<LiveValue<QList<SectionEntry>>>();
    std::shared_ptr<LiveValue<QList<TaskEntry>>> tasks = std::make_shared<LiveValue<QList<TaskEntry>>>();
    std::unique_ptr<GuestLinkForm> form;
    std::optional<GuestLinkDraft> result;
};

} // namespace

TEST_F(GuestLinkFormTest, TheUntouchedFormGivesTheDefaultDraft)
{
    form->submit();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, GuestLinkDraft{});
    EXPECT_EQ(form->expiryButton()->text(), QStringLiteral("Без срока"));
    EXPECT_EQ(form->expiryPickerStart(), QDate(2026, 3, 24));
    // Asks whether the button itself is hidden within the form, whatever the state of the windows
    // above it.
    EXPECT_FALSE(form->findChild<AppIconButton*>(QStringLiteral("clearExpiry"))->isVisibleTo(form.get()));
}

TEST_F(GuestLinkFormTest, ChosenSectionsAndTasksAreKeptAcrossScopesInTickOrder)
{
    chooseScope(GuestScope::SelectedSections);
    EXPECT_TRUE(form->sectionPicker()->isVisible());
    EXPECT_FALSE(form->taskPicker()->isVisible());
    form->submit();
    // No draft arrived, so the empty selection stopped the submission before the signal.
    EXPECT_FALSE(result);
    EXPECT_EQ(form->errorText(), QStringLiteral("Выберите хотя бы один раздел."));

    // "s2" is ticked before "s1", the reverse of the list order, so that the final check can tell
    // tick order from list order.
    tick(form->sectionPicker(), QStringLiteral("s2"));
    EXPECT_EQ(form->errorText(), QString()); // ticking clears the message
    tick(form->sectionPicker(), QStringLiteral("s1"));
    chooseScope(GuestScope::SelectedTasks);
    // Completed tasks are not offered.
    EXPECT_EQ(form->taskPicker()->rows().size(), 2);
    tick(form->taskPicker(), QStringLiteral("t3"));
    form->nameField()->setText(QStringLiteral("  Для заказчика "));
    form->submit();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->scope, GuestScope::SelectedTasks);
    EXPECT_EQ(result->label, QStringLiteral("Для заказчика"));
    // The section choice stays in the draft although the submitted scope is SelectedTasks;
    // switching scope must not clear it.
    EXPECT_EQ(result->sectionIds, (QStringList{QStringLiteral("s2"), QStringLiteral("s1")}));
    EXPECT_EQ(result->taskIds, QStringList{QStringLiteral("t3")});
}

TEST_F(GuestLinkFormTest, SwitchesExpiryAndPassword)
{
    flip("Описания задач");
    EXPECT_TRUE(form->notesWarning()->isVisible());
    flip("Описания задач");
    EXPECT_FALSE(form->notesWarning()->isVisible());
    // One flip inverts a default: completed tasks go from hidden to shown, project information
    // from shown to hidden.
    flip("Выполненные задачи");
    flip("Закреплённую информацию");

    form->setExpiry(QDateTime(QDate(2026, 4, 1), QTime(23, 59, 59)));
    EXPECT_EQ(form->expiryButton()->text(), QStringLiteral("До 1 апреля 2026"));
    EXPECT_EQ(form->expiryPickerStart(), QDate(2026, 4, 1));
    form->findChild<AppIconButton*>(QStringLiteral("clearExpiry"))->click();
    EXPECT_EQ(form->expiryButton()->text(), QStringLiteral("Без срока"));

    // Three characters, one below the minimum of four.
    form->passwordField()->setText(QStringLiteral("abc"));
    form->submit();
    EXPECT_EQ(form->errorText(), QStringLiteral("Пароль - минимум 4 символа."));
    // The message stays through a switch and goes at the next keystroke.
    flip("Имена исполнителей");
    EXPECT_EQ(form->errorText(), QStringLiteral("Пароль - минимум 4 символа."));
    form->passwordField()->setText(QString());
    // setText() does not emit textEdited, while key clicks do, so real typing follows the reset.
    // The three spaces are as short as "abc" but count as no password, and the submission passes.
    QTest::keyClicks(form->passwordField(), QStringLiteral("   "));
    EXPECT_EQ(form->errorText(), QString());
    form->submit();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->password, std::nullopt);
    EXPECT_TRUE(result->showCompleted);
    EXPECT_FALSE(result->showProjectInfo);
    EXPECT_TRUE(result->showAssignees);
    EXPECT_EQ(result->expiresAt, std::nullopt);
}

TEST_F(GuestLinkFormTest, TheExpiryPickerSetsTheEndOfTheChosenDay)
{
    form->expiryButton()->click();
    test::drainEvents();
    auto* calendar = form->window()->findChild<QCalendarWidget*>(QStringLiteral("guestExpiryCalendar"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 24)); // two weeks ahead
    EXPECT_EQ(calendar->minimumDate(), QDate(2026, 3, 10));
    // 1095 days are three times 365; as 29 February 2028 falls in between, the last day on offer
    // is 9 March 2029.
    EXPECT_EQ(calendar->maximumDate(), QDate(2026, 3, 10).addDays(1095));
    calendar->setSelectedDate(QDate(2026, 3, 10));
    form->window()->findChild<AppButton*>(QStringLiteral("chooseExpiry"))->click();
    test::drainEvents();
    // The calendar gives only a date; the form adds 23:59:59, so the link lasts through the chosen
    // day. draft() reads this without submitting.
    EXPECT_EQ(form->draft().expiresAt, QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59)));
    EXPECT_EQ(form->expiryButton()->text(), QStringLiteral("До 10 марта 2026"));
    form->submit(); // today's end still lies ahead
    ASSERT_TRUE(result);
    EXPECT_EQ(result->expiresAt, QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59)));
}

class GuestLinkFormWithoutSectionsTest : public GuestLinkFormTest
{
protected:
    // An empty list is still loaded data, so the picker shows its empty note rather than waiting
    // for rows.
    GuestLinkFormWithoutSectionsTest()
        : GuestLinkFormTest({})
    {
    }
};

TEST_F(GuestLinkFormWithoutSectionsTest, SaysThereIsNothingToPick)
{
    chooseScope(GuestScope::SelectedSections);
    EXPECT_TRUE(form->sectionPicker()->findChild<QWidget*>(QStringLiteral("pickerEmpty"))->isVisible());
    form->submit();
    // Having nothing to pick does not lift the rule that a section must be chosen: the submission
    // fails with the usual message.
    EXPECT_EQ(form->errorText(), QStringLiteral("Выберите хотя бы один раздел."));
    EXPECT_FALSE(result);
}

} // namespace korvane
