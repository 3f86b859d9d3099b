/*
 * Drives the quick add form from typed line to stored task. Most tests build the form content
 * directly in a window, type or make choices, submit, and then read the task table and the count
 * of close calls; the others go through openQuickAdd as the application would. The cases settle
 * which source wins when the line, a choice by hand, the opener and the settings disagree.
 */
#include "features/quick_add/presentation/quick_add_dialog.h"

#include "features/quick_add/presentation/quick_add_entry.h"
#include "features/quick_add/presentation/quick_add_title_field.h"
#include "support/scoped_local_time_zone.h"
#include "database/live_query.h"
#include "features/projects/application/project_providers.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/application/settings_repository.h"
#include "shared/widgets/overlay_registry.h"
#include "shared/widgets/chip.h"
#include "support/provider_fixture.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane::test {

namespace {

// Holds the window and the close counter that the tests share, over a database with two projects.
// The window has a fixed size, so the layout does not depend on the platform's default.
class QuickAddDialogTest : public ProviderFixture
{
protected:
    QuickAddDialogTest()
    {
        addProject(QStringLiteral("p-work"), QStringLiteral("Работа"));
        addProject(QStringLiteral("p-home"), QStringLiteral("Дом"));
        window.resize(1280, 800);
    }

    // Builds the form without the surrounding dialog, so a close request only raises the counter.
    // The caller owns the form although it sits in the window: the test's local is destroyed
    // before the fixture's window, and a destroyed widget leaves its parent, so nothing is deleted
    // twice.
    std::unique_ptr<QuickAddDialogContent> open(QuickAddInitialValues initial = {})
    {
        auto form = std::make_unique<QuickAddDialogContent>(scope(), initial, [this] { ++closes; }, &window);
        settle();
        return form;
    }

    // Inserts one character at a time so that the form sees each intermediate text, as it would
    // from a keyboard. One setText call would give it only the finished line.
    static void type(QuickAddDialogContent& form, const QString& text)
    {
        for (const QChar c : text)
            form.titleField()->insertPlainText(QString(c));
    }

    QList<TaskEntry> stored() { return db().select(db().tasks()); }

    QStringList chipLabels(const QuickAddDialogContent& form)
    {
        QStringList labels;
        // Packs a chip into one string: its text, a star when selected, then the time if it has
        // one. A due chip for tomorrow at three reads "Завтра* 15:00".
        for (const Chip* chip : form.chips())
            labels << chip->text() + (chip->isSelected() ? QStringLiteral("*") : QString()) + (chip->timeText().isEmpty() ? QString() : QLatin1Char(' ') + chip->timeText());
        return labels;
    }

    QWidget window;
    int closes = 0;
};

} // namespace

TEST_F(QuickAddDialogTest, ChipsFollowTheLineAndRebuildOnlyOnAChange)
{
    auto form = open();
    EXPECT_EQ(chipLabels(*form), (QStringList{"Срок", "Дедлайн", "Приоритет", "Напоминание"}));
    // Taken after the form has settled, so the builds made while opening are not counted against
    // typing.
    const int builds = form->chipBuilds();
    type(*form, QStringLiteral("Купить хлеб"));
    EXPECT_EQ(form->chipBuilds(), builds + 1); // the first parse only, none per keystroke
    type(*form, QStringLiteral(" завтра 15:00 p1 каждый день"));
    // The date and the time share the due chip, p1 fills the priority chip, and the recurrence
    // adds a fifth chip that was not there before.
    EXPECT_EQ(chipLabels(*form), (QStringList{"Завтра* 15:00", "Дедлайн", "P1*", "Напоминание", "Каждый день*"}));
}

// Typing and a change of the chosen buttons update the chips where they stand: the
// chip with the keyboard keeps it and shows its new value.
TEST_F(QuickAddDialogTest, ChipsStayTheSameWidgetsThroughTypingAndSettingsChanges)
{
    auto form = open();
    window.show();
    window.activateWindow();
    // A widget has keyboard focus only in an active window, so the focus checks below mean nothing
    // until activation is confirmed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // A QPointer becomes null when its widget is deleted, so the later checks on it show that the
    // chip was updated and not replaced.
    QPointer<Chip> priority = window.findChild<Chip*>(QStringLiteral("chipPriority"));
    QPointer<Chip> due = window.findChild<Chip*>(QStringLiteral("chipDueDate"));
    ASSERT_TRUE(priority && due);
    priority->setFocus();
    ASSERT_TRUE(priority->hasFocus());

    type(*form, QStringLiteral("Купить хлеб p1"));
    ASSERT_TRUE(priority);
    EXPECT_TRUE(priority->hasFocus());
    EXPECT_EQ(priority->text(), QStringLiteral("P1"));
    EXPECT_TRUE(priority->isSelected());

    // Saved while the form is open, so the chips have to follow the stored setting. Due date is no
    // longer among the chosen actions, and priority keeps both its place and its typed value.
    SettingsRepository(db()).setQuickAddActions({QuickAddAction::Priority, QuickAddAction::Reminder});
    settle();
    ASSERT_TRUE(priority);
    EXPECT_TRUE(priority->hasFocus());
    EXPECT_EQ(chipLabels(*form), (QStringList{"P1*", "Напоминание"}));
    EXPECT_EQ(form->chips().first(), priority.data());
    // The dropped chip may be deleted or merely hidden; either is accepted.
    EXPECT_TRUE(due.isNull() || due->isHidden());
}

TEST_F(QuickAddDialogTest, SubmitStoresTheParsedTaskInTheOpenersProjectAndCloses)
{
    // The opener passes a project id together with its name, and the name is shown at once.
    auto form = open({std::nullopt, QStringLiteral("p-work"), QStringLiteral("Работа"), std::nullopt});
    EXPECT_EQ(form->shownProjectName(), QStringLiteral("Работа"));
    type(*form, QStringLiteral("Отчёт #Дом p2"));
    form->submit();
    ASSERT_EQ(stored().size(), 1);
    // The project word is cut from the title even though the opener's project wins over it.
    EXPECT_EQ(stored().first().title, QStringLiteral("Отчёт"));
    EXPECT_EQ(stored().first().projectId, QStringLiteral("p-work"));
    EXPECT_EQ(stored().first().priority, 2);
    EXPECT_EQ(closes, 1);
}

TEST_F(QuickAddDialogTest, ATypedProjectIsFoundByNameWhenNoneIsChosen)
{
    auto form = open();
    type(*form, QStringLiteral("Полить цветы #Дом"));
    // The form goes on showing the inbox while a project is only typed; the match by name appears
    // in the stored task.
    EXPECT_EQ(form->shownProjectName(), QStringLiteral("Входящие"));
    form->submit();
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored().first().projectId, QStringLiteral("p-home"));
    EXPECT_EQ(db().select(db().projects()).size(), 2); // found, not created again
}

TEST_F(QuickAddDialogTest, RefusalsStayInTheFormWithTheirMessage)
{
    struct Case
    {
        QString line;
        QString message;
    };
    // "p1" is taken whole as a priority, which leaves no title. The second line is one character
    // over the limit of 240.
    const QList<Case> cases = {
        {QStringLiteral("p1"), QStringLiteral("Название задачи пустое")},
        {QString(241, QLatin1Char('x')), QStringLiteral("Название задачи должно быть не длиннее 240 символов")},
        {QStringLiteral("   "), QString()}, // blank: nothing happens, nothing shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // Each case gets a new form, while the table and the close counter carry over. They must
        // therefore stay at zero through all the cases.
        auto form = open();
        form->titleField()->setText(c.line);
        form->submit();
        EXPECT_EQ(form->errorText(), c.message);
        EXPECT_TRUE(stored().isEmpty());
        EXPECT_EQ(closes, 0);
        EXPECT_EQ(form->titleField()->text(), c.line); // input kept for another try
    }
}

TEST_F(QuickAddDialogTest, HandChoicesBeatTheLine)
{
    auto form = open();
    type(*form, QStringLiteral("Созвон завтра p3"));
    // An explicit nullopt is a choice of its own: it overrides «завтра» in the line, unlike never
    // having chosen a date.
    form->chooseDueDate(std::nullopt); // "Без срока"
    form->choosePriority(TaskPriority::P1);
    form->chooseProject(QStringLiteral("p-home"));
    EXPECT_EQ(form->shownProjectName(), QStringLiteral("Дом"));
    // Submits with the key this time, which also covers the link from the title field to the form.
    QTest::keyClick(form->titleField(), Qt::Key_Return);
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored().first().dueDate, std::nullopt);
    EXPECT_EQ(stored().first().priority, 1);
    EXPECT_EQ(stored().first().projectId, QStringLiteral("p-home"));
}

TEST_F(QuickAddDialogTest, OpenedForADayWhoseMidnightIsSkippedItPresetsThatDay)
{
    // Santiago's clocks go from 00:00 to 01:00 on 6 September 2026.
    ScopedLocalTimeZone zone("America/Santiago");
    // This day has no 00:00 in local time, so a due date built from the date and midnight would
    // fall into the gap.
    const QDate day(2026, 9, 6);
    window.show();
    openQuickAdd(&window, scope(), day);
    settle();
    QApplication::processEvents();
    auto* form = window.findChild<QuickAddDialogContent*>();
    ASSERT_NE(form, nullptr);
    // Checks for a value first, then for validity, and compares the day last. The hour is left
    // open, since the day's first moment is 01:00.
    const std::optional<QDateTime> due = form->state().effectiveDueDate();
    ASSERT_TRUE(due.has_value());
    ASSERT_TRUE(due->isValid());
    EXPECT_EQ(due->toLocalTime().date(), day);
}

// The settings' default priority and default project: quick add opened from no list
// preselects the project while it is active, and a new task takes the priority
// unless the line or a choice names one.
TEST_F(QuickAddDialogTest, QuickAddFromNoListTakesTheDefaultProjectAndPriority)
{
    SettingsRepository settings(db());
    settings.setDefaultPriority(TaskPriority::P2);
    addProject(QStringLiteral("p-old"), QStringLiteral("Старый"));
    // p-old stays in the table but is archived, which makes it a preferred project that must not
    // be preselected.
    ProjectsCompanion archived;
    archived.isArchived = true;
    db().update(db().projects(), archived, QStringLiteral("id = ?1"), {QStringLiteral("p-old")});
    // The default priority P2 applies unless the line names one, so "p1" gives 1. An archived or
    // an empty preference falls back to the inbox and stores no project id.
    const struct {
        QString preferred;
        QString line;
        QString shown;
        std::optional<QString> projectId;
        qint64 priority;
    } cases[] = {
        {QStringLiteral("p-home"), QStringLiteral("Полить цветы"), QStringLiteral("Дом"), QStringLiteral("p-home"), 2},
        {QStringLiteral("p-home"), QStringLiteral("Полить цветы p1"), QStringLiteral("Дом"), QStringLiteral("p-home"), 1},
        {QStringLiteral("p-old"), QStringLiteral("Полить цветы"), QStringLiteral("Входящие"), std::nullopt, 2},
        {QString(), QStringLiteral("Полить цветы"), QStringLiteral("Входящие"), std::nullopt, 2},
    };
    window.show();
    // The window reads the settings and the projects from its start.
    const auto loadedSettings = scope().read(appSettingsProvider);
    const auto loadedProjects = scope().read(projectsProvider);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString() + " / " + c.preferred.toStdString());
        // Empties the table so that each round can expect exactly one task.
        db().deleteWhere(db().tasks(), QStringLiteral("1 = 1"));
        settings.setDefaultQuickAddProjectId(c.preferred);
        settle();
        // Remembers the forms already in the window; the new one is whichever is not in this list.
        const QList<QuickAddDialogContent*> before = window.findChildren<QuickAddDialogContent*>();
        openQuickAdd(&window, scope());
        settle();
        QuickAddDialogContent* form = nullptr;
        for (QuickAddDialogContent* candidate : window.findChildren<QuickAddDialogContent*>()) {
            if (!before.contains(candidate))
                form = candidate; // the previous form may still be leaving
        }
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->shownProjectName(), c.shown);
        type(*form, c.line);
        form->submit();
        ASSERT_EQ(stored().size(), 1);
        EXPECT_EQ(stored().first().projectId, c.projectId);
        EXPECT_EQ(stored().first().priority, c.priority);
        OverlayRegistry::instance().closeAll();
        // Widgets released with deleteLater go only when their DeferredDelete event is handled.
        // Sending those events here clears the closed form before the next round.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
    }
}

} // namespace korvane::test
