#include "journey_harness.h"

#include "support/qt_printers.h"
#include "support/run_on_platform.h"
#include "support/x_test_input.h"
#include "support/xvfb_server.h"

#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/tasks/application/task_edit_session.h"
#include "features/tasks/presentation/side_rows.h"
#include "features/tasks/presentation/task_detail_panel.h"
#include "shared/widgets/modal_layer.h"
#include "shared/widgets/app_icon_button.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#ifdef KORVANE_HAVE_XCB
#include "features/desktop_tray/application/quick_add_hot_key_status.h"
#include "support/x_panel_tray.h"
#include "support/x_window_manager.h"
#endif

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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), xvfb.display());
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    runTestInAChildProcess(environment);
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

#ifdef KORVANE_HAVE_XCB
// The tray's menu, once the app has put its icon up.
QMenu* trayMenu()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(top);
        if (!menu)
            continue;
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("Выход"))
                return menu;
        }
    }
    return nullptr;
}

// Opens the tray's menu as the panel does at a click on the icon, and clicks one of
// its entries with the person's own pointer.
void chooseInTray(JourneyHarness& journey, QMenu* menu, const QString& entry, const std::function<void()>& whileChoosing)
{
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
        chosen = action->text().startsWith(entry) ? action : chosen;
    ASSERT_NE(chosen, nullptr) << entry.toStdString();
    menu->popup(QPoint(200, 200));
    ASSERT_TRUE(journey.waitUntil([&] { return menu->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QPoint at = menu->mapToGlobal(menu->actionGeometry(chosen).center());
    std::atomic<bool> played = false;
    std::thread person([&] {
        XTestInput hands;
        if (hands.open(qEnvironmentVariable("DISPLAY")).isEmpty()) {
            hands.click(at);
            hands.sync();
        }
        played = true;
    });
    whileChoosing();
    journey.waitUntil([&] { return played.load(); });
    person.join();
}

// Hides the window to the tray as its close button does.
void closeToTray(QWidget* window)
{
    EXPECT_FALSE(window->close()) << "with a tray the window hides instead of closing";
    EXPECT_FALSE(window->isVisible());
}

// The quick-add field, once it is up over the shown window.
bool quickAddIsOpen(QWidget* window)
{
    auto* field = window->findChild<QuickAddTitleField*>();
    return window->isVisible() && field && field->isVisible();
}

// A desktop with a window manager and a tray (its panel comes up after the app): the
// person signs in, closes the window to the tray, opens quick add from the tray's menu
// and with the system-wide Ctrl+Alt+Space, and leaves through the tray's "Выход". The
// app's own event loop then ends with 0.
TEST_F(XDisplayJourneyTest, TheTrayHidesTheWindowOpensQuickAddAndQuits)
{
    if (const QString missing = XWindowManager::missing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    // No session bus here: the tray is the panel's X tray, not a status-notifier one.
    if (!onX())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    XWindowManager windowManager;
    if (onX())
        ASSERT_EQ(windowManager.start(qEnvironmentVariable("DISPLAY")), QString());
    startOnX();
    if (!window)
        return;
    EXPECT_EQ(QuickAddHotKeyStatus::instance().problem(), QString()) << "Ctrl+Alt+Space was not grabbed";
    XPanelTray tray;
    ASSERT_TRUE(tray.putUp(qEnvironmentVariable("DISPLAY")));
    QMenu* menu = nullptr;
    ASSERT_TRUE(journey.waitUntil([&] { return (menu = trayMenu()) != nullptr; }, 20000)) << "no tray icon went up";

    closeToTray(window);
    chooseInTray(journey, menu, QStringLiteral("Быстрая задача"), [] {});
    EXPECT_TRUE(journey.waitUntil([&] { return quickAddIsOpen(window); })) << "quick add did not open from the tray";
    // The window manager hands the focus over once it has framed the window again.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "the window under quick add is not active";
    journey.press(QKeySequence(Qt::Key_Escape));
    EXPECT_TRUE(journey.waitUntil([&] { return !quickAddIsOpen(window); })) << "Escape left quick add open";

    closeToTray(window);
    play(journey, [](XTestInput& hands) {
        hands.pressTogether({QStringLiteral("Control_L"), QStringLiteral("Alt_L"), QStringLiteral("space")});
    });
    EXPECT_TRUE(journey.waitUntil([&] { return quickAddIsOpen(window); })) << "Ctrl+Alt+Space did not open quick add";
    auto* field = window->findChild<QuickAddTitleField*>();
    ASSERT_NE(field, nullptr);
    // The person sees the field take the focus; the server sends the keys there too.
    XTestInput eyes;
    ASSERT_EQ(eyes.open(qEnvironmentVariable("DISPLAY")), QString());
    EXPECT_TRUE(journey.waitUntil([&] {
        return window->isActiveWindow() && field->hasFocus() && eyes.focusedWindow() == window->winId();
    })) << "after the hot key quick add does not show the focus the keys go to";
    play(journey, [](XTestInput& hands) { hands.type(QStringLiteral("milk"), atTypistsPace); });
    EXPECT_TRUE(journey.waitUntil([&] { return field->toPlainText() == QStringLiteral("milk"); }))
        << "typed into quick add: " << field->toPlainText().toStdString();
    play(journey, [](XTestInput& hands) { hands.pressTogether({QStringLiteral("Escape")}); });
    EXPECT_TRUE(journey.waitUntil([&] { return !quickAddIsOpen(window); })) << "Escape left quick add open";

    int exitCode = -1;
    chooseInTray(journey, menu, QStringLiteral("Выход"), [&] {
        QTimer::singleShot(30'000, qApp, [] { QCoreApplication::exit(7); });
        exitCode = QApplication::exec();
    });
    EXPECT_EQ(exitCode, 0) << "7: the app did not end";
    EXPECT_FALSE(window->isVisible());
}
#endif

} // namespace
} // namespace korvane::test
