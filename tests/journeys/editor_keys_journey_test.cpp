#include "journey_harness.h"

#include "support/qt_printers.h"

#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/tasks/application/task_edit_session.h"
#include "features/tasks/presentation/task_detail_panel.h"
#include "shared/widgets/app_icon_button.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

const QString kEditedTask = QStringLiteral("Откройте задачу и задайте срок, приоритет и напоминание");

TaskDetailPanel* waitForPanel(JourneyHarness& journey)
{
    TaskDetailPanel* panel = nullptr;
    journey.waitUntil([&] { return (panel = journey.window()->findChild<TaskDetailPanel*>()) != nullptr; });
    return panel;
}

// Keys as the keyboard sends them: through the window, to whichever field has focus,
// with no pause for the app to catch up.
void typeThroughWindow(QWidget* window, const char* text)
{
    for (const char* c = text; *c; ++c)
        QTest::keyClick(window->windowHandle(), *c);
}

// A person types a title, clicks the description and types on at once: every key
// lands where the focus shows, and both fields are stored as typed.
TEST(JourneyTest, TypingRightAfterClickingTheDescriptionGoesIntoIt)
{
    JourneyHarness journey;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.registerAndLand(QStringLiteral("nina@example.ru"), JourneyHarness::password());
    journey.click(QStringLiteral("Сегодня"));
    journey.click(kEditedTask);
    TaskDetailPanel* panel = waitForPanel(journey);
    ASSERT_NE(panel, nullptr) << "the editor did not open";
    QWidget* window = journey.window();
    ASSERT_TRUE(journey.waitUntil([&] { return QApplication::focusWidget() == panel->titleField(); }))
        << "the title never took the focus";
    journey.press(QKeySequence(Qt::CTRL | Qt::Key_A));
    typeThroughWindow(window, "Call mom and dad");
    QWidget* note = panel->noteField()->viewport();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, note->mapTo(window, QPoint(12, 8)));
    QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    typeThroughWindow(window, "Ask about");
    // The title's save lands while the person types on.
    EXPECT_TRUE(journey.waitUntil([&] { return !panel->session().isSavePending(); }));
    typeThroughWindow(window, " the weekend");
    EXPECT_EQ(panel->titleField()->text(), QStringLiteral("Call mom and dad"));
    EXPECT_EQ(panel->noteField()->toPlainText(), QStringLiteral("Ask about the weekend"));
    panel->findChild<AppIconButton*>(QStringLiteral("panelClose"))->click();
    ASSERT_TRUE(journey.waitUntil([&] { return window->findChild<TaskDetailPanel*>() == nullptr; }))
        << "the editor stayed open";

    journey.click(QStringLiteral("Call mom and dad"));
    panel = waitForPanel(journey);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->titleField()->text(), QStringLiteral("Call mom and dad"));
    EXPECT_EQ(panel->noteField()->toPlainText(), QStringLiteral("Ask about the weekend"));
}

// Signing out while the editor holds an edit not yet saved: the edit is stored in the
// account it was made in or given up, the app goes on, and the next account on this
// computer never gets it.
TEST(JourneyTest, SigningOutWithAnUnsavedEditNeverWritesItToTheNextAccount)
{
    JourneyHarness journey;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    const QString first = QStringLiteral("ira@example.ru");
    journey.registerAndLand(first, JourneyHarness::password());
    journey.click(QStringLiteral("Сегодня"));
    journey.click(kEditedTask);
    TaskDetailPanel* panel = waitForPanel(journey);
    ASSERT_NE(panel, nullptr) << "the editor did not open";
    const QString before = panel->noteField()->toPlainText();
    QWidget* window = journey.window();
    QTest::mouseClick(panel->noteField()->viewport(), Qt::LeftButton, {}, QPoint(12, 8));
    QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    typeThroughWindow(window, "Typed before signing out");
    ASSERT_TRUE(panel->session().isSavePending()) << "the edit was saved before the sign-out could race it";

    // The profile page comes up under the open editor, and its sign-out is pressed at once.
    journey.goTo(QStringLiteral("/profile"));
    QWidget* signOut = nullptr;
    ASSERT_TRUE(journey.waitUntil([&] {
        return (signOut = window->findChild<QWidget*>(QStringLiteral("signOutRow"))) != nullptr;
    })) << "no profile page under the editor";
    QTest::mouseClick(signOut, Qt::LeftButton, {}, signOut->rect().center());
    EXPECT_TRUE(journey.waitUntil([&] { return journey.window() != window; })) << "the window was not rebuilt signed out";
    journey.waitFor(QStringLiteral("Войдите в аккаунт"));

    // The next account's own copy of the sample task keeps its own note.
    journey.registerAndLand(QStringLiteral("oleg@example.ru"), JourneyHarness::password());
    journey.click(QStringLiteral("Сегодня"));
    journey.click(kEditedTask);
    panel = waitForPanel(journey);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->noteField()->toPlainText(), before);
    EXPECT_FALSE(journey.isShown(QStringLiteral("Typed before signing out")));
    panel->findChild<AppIconButton*>(QStringLiteral("panelClose"))->click();
    journey.waitUntil([&] { return journey.window()->findChild<TaskDetailPanel*>() == nullptr; });

    // The first account has the edit stored or given up, nothing in between.
    window = journey.window();
    journey.goTo(QStringLiteral("/profile"));
    signOut = nullptr;
    ASSERT_TRUE(journey.waitUntil([&] {
        return (signOut = window->findChild<QWidget*>(QStringLiteral("signOutRow"))) != nullptr;
    }));
    QTest::mouseClick(signOut, Qt::LeftButton, {}, signOut->rect().center());
    EXPECT_TRUE(journey.waitUntil([&] { return journey.window() != window; })) << "the window was not rebuilt signed out";
    journey.signInAndLand(first, JourneyHarness::password());
    journey.click(QStringLiteral("Сегодня"));
    journey.click(kEditedTask);
    panel = waitForPanel(journey);
    ASSERT_NE(panel, nullptr);
    const QString kept = panel->noteField()->toPlainText();
    EXPECT_TRUE(kept == before || kept == QStringLiteral("Typed before signing out")) << kept.toStdString();
}

} // namespace
} // namespace korvane::test
