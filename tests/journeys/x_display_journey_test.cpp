#include "journey_harness.h"

#include "support/qt_printers.h"
#include "support/x_test_input.h"
#include "support/xvfb_server.h"

#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/tasks/application/task_edit_session.h"
#include "features/tasks/presentation/task_detail_panel.h"
#include "shared/widgets/app_icon_button.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace korvane::test {
namespace {

const QString kTask = QStringLiteral("Откройте задачу и задайте срок, приоритет и напоминание");

bool onX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Runs the current journey again in a process of its own on a private X display,
// so that clicks and keys come from the X server as a person's do.
void runOnX()
{
    XvfbServer xvfb;
    if (const QString problem = xvfb.start(); !problem.isEmpty())
        GTEST_SKIP() << problem.toStdString();
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), xvfb.display());
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess journey;
    journey.setProcessEnvironment(environment);
    journey.setProcessChannelMode(QProcess::MergedChannels);
    journey.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromLatin1(test->test_suite_name()),
                                                             QString::fromLatin1(test->name()))});
    ASSERT_TRUE(journey.waitForFinished(100'000));
    const QString output = QString::fromLocal8Bit(journey.readAll());
    EXPECT_EQ(journey.exitCode(), 0) << output.toStdString();
    if (output.contains(QLatin1String("[  SKIPPED ]")))
        GTEST_SKIP() << output.toStdString();
}

TaskDetailPanel* openTask(JourneyHarness& journey, const QString& title)
{
    journey.click(title);
    TaskDetailPanel* panel = nullptr;
    journey.waitUntil([&] { return (panel = journey.window()->findChild<TaskDetailPanel*>()) != nullptr; });
    return panel;
}

// On a real X display a person types a title, clicks the empty description and
// types on at once, at a quick typist's pace, while the title's save lands: every
// key goes where the click put the focus, and both fields are stored as typed.
TEST(XDisplayJourneyTest, TypingRightAfterClickingTheDescriptionGoesIntoIt)
{
    if (!onX()) {
        runOnX();
        return;
    }
    XTestInput input;
    if (const QString problem = input.open(qEnvironmentVariable("DISPLAY")); !problem.isEmpty())
        GTEST_SKIP() << problem.toStdString();
    JourneyHarness journey;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.registerAndLand(QStringLiteral("nina@example.ru"), JourneyHarness::password());
    QWidget* window = journey.window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    journey.click(QStringLiteral("Сегодня"));
    TaskDetailPanel* panel = openTask(journey, kTask);
    ASSERT_NE(panel, nullptr) << "the editor did not open";
    ASSERT_TRUE(journey.waitUntil([&] { return QApplication::focusWidget() == panel->titleField(); }));
    panel->titleField()->setText(QStringLiteral("call mom"));
    panel->noteField()->clear();
    ASSERT_TRUE(journey.waitUntil([&] { return !panel->session().isSavePending(); }));

    QWidget* title = panel->titleField()->viewport();
    QWidget* note = panel->noteField()->viewport();
    const QPoint titleAt = title->mapToGlobal(title->rect().center());
    const QPoint noteAt = note->mapToGlobal(QPoint(12, note->height() / 2));
    std::atomic<bool> played = false;
    // The person's hands: their own connection, at their own pace, while the app runs.
    std::thread person([&] {
        XTestInput hands;
        if (hands.open(qEnvironmentVariable("DISPLAY")).isEmpty()) {
            const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(15)); };
            hands.click(titleAt);
            hands.sync();
            hands.type(QStringLiteral(" and dad"), pause);
            hands.click(noteAt);
            hands.sync();
            hands.type(QStringLiteral("ask about the weekend and the trip"), pause);
        }
        played = true;
    });
    journey.waitUntil([&] { return played.load(); });
    person.join();
    journey.waitUntil([&] { return panel->noteField()->toPlainText().endsWith(QLatin1String("trip")); });
    EXPECT_EQ(panel->titleField()->text(), QStringLiteral("call mom and dad"));
    EXPECT_EQ(panel->noteField()->toPlainText(), QStringLiteral("ask about the weekend and the trip"));
    EXPECT_EQ(QApplication::focusWidget(), panel->noteField());
    panel->findChild<AppIconButton*>(QStringLiteral("panelClose"))->click();
    ASSERT_TRUE(journey.waitUntil([&] { return window->findChild<TaskDetailPanel*>() == nullptr; }));

    panel = openTask(journey, QStringLiteral("call mom and dad"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->noteField()->toPlainText(), QStringLiteral("ask about the weekend and the trip"));
}

} // namespace
} // namespace korvane::test
