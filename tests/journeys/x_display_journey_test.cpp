#include "journey_harness.h"

#include "support/qt_printers.h"
#include "support/x_test_input.h"
#include "support/xvfb_server.h"

#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/tasks/application/task_edit_session.h"
#include "features/tasks/presentation/side_rows.h"
#include "features/tasks/presentation/task_detail_panel.h"
#include "shared/widgets/modal_layer.h"
#include "shared/widgets/app_icon_button.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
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

// The person's hands: their own X connection, at their own pace, in a thread of
// their own while the app's loop runs on.
void play(JourneyHarness& journey, const std::function<void(XTestInput&)>& steps)
{
    std::atomic<bool> played = false;
    std::thread person([&] {
        XTestInput hands;
        if (hands.open(qEnvironmentVariable("DISPLAY")).isEmpty()) {
            steps(hands);
            hands.sync();
        }
        played = true;
    });
    journey.waitUntil([&] { return played.load(); });
    person.join();
}

void atTypistsPace()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
}

QPoint centreOf(QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// A signed-in window on the X display, active, on the Today page.
class XDisplayJourneyTest : public testing::Test
{
protected:
    // Leaves `window` empty when the journey ran in a process of its own on X, was
    // skipped, or failed to start.
    void startOnX()
    {
        if (!onX()) {
            runOnX();
            return;
        }
        XTestInput probe;
        if (const QString problem = probe.open(qEnvironmentVariable("DISPLAY")); !problem.isEmpty())
            GTEST_SKIP() << problem.toStdString();
        ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
        journey.registerAndLand(QStringLiteral("nina@example.ru"), JourneyHarness::password());
        QWidget* shown = journey.window();
        shown->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown)) << "the window never became active";
        journey.click(QStringLiteral("Сегодня"));
        window = shown;
    }

    JourneyHarness journey;
    QWidget* window = nullptr;
};

// A person types a title, clicks the empty description and types on at once, at a
// quick typist's pace, while the title's save lands: every key goes where the click
// put the focus, and both fields are stored as typed.
TEST_F(XDisplayJourneyTest, TypingRightAfterClickingTheDescriptionGoesIntoIt)
{
    startOnX();
    if (!window)
        return;
    TaskDetailPanel* panel = openTask(journey, kTask);
    ASSERT_NE(panel, nullptr) << "the editor did not open";
    ASSERT_TRUE(journey.waitUntil([&] { return QApplication::focusWidget() == panel->titleField(); }));
    panel->titleField()->setText(QStringLiteral("call mom"));
    panel->noteField()->clear();
    ASSERT_TRUE(journey.waitUntil([&] { return !panel->session().isSavePending(); }));

    QWidget* note = panel->noteField()->viewport();
    const QPoint titleAt = centreOf(panel->titleField()->viewport());
    const QPoint noteAt = note->mapToGlobal(QPoint(12, note->height() / 2));
    play(journey, [&](XTestInput& hands) {
        hands.click(titleAt);
        hands.sync();
        hands.type(QStringLiteral(" and dad"), atTypistsPace);
        hands.click(noteAt);
        hands.sync();
        hands.type(QStringLiteral("ask about the weekend and the trip"), atTypistsPace);
    });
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

// One click is enough, also right after typing while the save lands: "Добавить
// напоминание" opens its picker at the first click, and "Выйти из аккаунта" signs out
// at the first click.
TEST_F(XDisplayJourneyTest, ASingleClickOpensTheReminderPickerAndSignsOut)
{
    startOnX();
    if (!window)
        return;
    TaskDetailPanel* panel = openTask(journey, kTask);
    ASSERT_NE(panel, nullptr) << "the editor did not open";
    auto* reminder = panel->findChild<SideActionRow*>(QStringLiteral("panelReminderRow"));
    ASSERT_NE(reminder, nullptr);
    const auto openLayers = [&] {
        int shown = 0;
        for (ModalLayer* layer : window->findChildren<ModalLayer*>())
            shown += layer->isVisible() && !layer->isClosing() ? 1 : 0;
        return shown;
    };
    ASSERT_EQ(openLayers(), 1);
    QWidget* note = panel->noteField()->viewport();
    const QPoint noteAt = note->mapToGlobal(QPoint(12, note->height() / 2));
    const QPoint reminderAt = centreOf(reminder);
    play(journey, [&](XTestInput& hands) {
        hands.click(noteAt);
        hands.sync();
        hands.type(QStringLiteral(" ok"), atTypistsPace);
        hands.click(reminderAt);
    });
    EXPECT_TRUE(journey.waitUntil([&] { return openLayers() == 2; }, 3000)) << "the first click opened no picker";
    journey.press(QKeySequence(Qt::Key_Escape));
    journey.waitUntil([&] { return openLayers() == 1; });
    panel->findChild<AppIconButton*>(QStringLiteral("panelClose"))->click();
    ASSERT_TRUE(journey.waitUntil([&] { return window->findChild<TaskDetailPanel*>() == nullptr; }));

    journey.goTo(QStringLiteral("/profile"));
    QWidget* signOut = nullptr;
    ASSERT_TRUE(journey.waitUntil([&] {
        signOut = window->findChild<QWidget*>(QStringLiteral("signOutRow"));
        return signOut && signOut->isVisible();
    }));
    const QPoint signOutAt = centreOf(signOut);
    play(journey, [&](XTestInput& hands) { hands.click(signOutAt); });
    EXPECT_TRUE(journey.waitUntil([&] { return journey.window() != window; }, 5000)) << "the first click did not sign out";
}

} // namespace
} // namespace korvane::test
