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

const QString kTask = QStringLiteral("Откройте задачу и задайте срок, приоритет и напоминание");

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
    journey.click(kTask);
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

} // namespace
} // namespace korvane::test
