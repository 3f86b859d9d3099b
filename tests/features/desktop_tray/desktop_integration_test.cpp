/*
 * Drives DesktopIntegration through a fake desktop, without a real window, tray or global
 * shortcut. attach() puts up the tray, registers the hot key and installs callbacks on the host;
 * the tests then fire those callbacks as the desktop would and read the log, the flags and the two
 * counters. The central rule is that closing hides the window while a tray can bring it back, and
 * otherwise closes it and quits. detach() undoes attach(), and the hot key's problem is kept in a
 * singleton that outlives each test.
 */
#include "features/desktop_tray/application/desktop_integration.h"
#include "features/desktop_tray/application/quick_add_hot_key_status.h"

#include <QTest>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A desktop that records what was done to it and can refuse a tray or the hot key.
class FakeDesktopHost : public DesktopHost
{
public:
    bool isWindowVisible() const override { return visible; }
    // The comma operator joins the log entry and the state change in one statement; both happen,
    // the log first.
    void showWindow() override { log << QStringLiteral("show"), visible = true; }
    void restoreWindow() override { log << QStringLiteral("restore"); }
    void focusWindow() override { log << QStringLiteral("focus"); }
    void hideWindow() override { log << QStringLiteral("hide"), visible = false; }
    void minimizeWindow() override { log << QStringLiteral("minimize"); }
    // Asks the installed callback first, as a window's close event would. The window goes away if
    // there is no callback or if it agrees; otherwise the callback has dealt with the request.
    void closeWindow() override
    {
        log << QStringLiteral("close");
        if (!closeRequested || closeRequested())
            visible = false;
    }
    bool isTrayAvailable() const override { return trayAvailable; }
    void showTray(const QString& tooltip, const QList<TrayMenuEntry>& entries) override
    {
        log << QStringLiteral("tray ") + tooltip;
        menu = entries;
        tray = true;
    }
    void destroyTray() override
    {
        // Logs just a removal that had something to remove, so a detach without a tray leaves the
        // log empty.
        if (tray)
            log << QStringLiteral("destroyTray");
        tray = false;
    }
    bool hasTray() const override { return tray; }
    bool registerQuickAddHotKey(QString& error) override
    {
        log << QStringLiteral("registerHotKey");
        if (hotKeyError.isEmpty()) {
            // Set to one and not counted up, so a double registration shows in the log and not
            // here.
            hotKeys = 1;
            return true;
        }
        error = hotKeyError;
        return false;
    }
    void unregisterHotKeys() override { hotKeys = 0; }

    bool visible = true;
    bool trayAvailable = true;
    bool tray = false;
    int hotKeys = 0;
    // Non-empty makes the next registration fail with this text.
    QString hotKeyError;
    QList<TrayMenuEntry> menu;
    QStringList log;
};

class DesktopIntegrationTest : public testing::Test
{
protected:
    // The integration takes the host in its constructor, so host must stay declared before it.
    // Members are destroyed in reverse, which also ends the integration while its host still
    // exists.
    DesktopIntegrationTest()
        : integration(host, {[this] { ++quickAdds; }, [this] { ++quits; }})
    {
    }
    // The status is one object for the whole process; without this reset a refused hot key would
    // show up in the next test.
    ~DesktopIntegrationTest() override { QuickAddHotKeyStatus::instance().setProblem({}); }

    FakeDesktopHost host;
    int quickAdds = 0;
    int quits = 0;
    DesktopIntegration integration;
};

TEST_F(DesktopIntegrationTest, AttachTwiceRegistersOnceAndDetachBeforeAttachDoesNothing)
{
    integration.detach();
    EXPECT_TRUE(host.log.isEmpty());
    integration.attach();
    integration.attach();
    // The second attach adds nothing: one tray and one registration.
    EXPECT_EQ(host.log, (QStringList{"tray Korvane", "registerHotKey"}));
    EXPECT_EQ(host.hotKeys, 1);
    EXPECT_EQ(host.menu, DesktopIntegration::trayMenu());
    EXPECT_EQ(host.menu.at(1).label, QStringLiteral("Быстрая задача  ·  Ctrl+Alt+Space"));
    integration.detach();
    EXPECT_EQ(host.hotKeys, 0);
    EXPECT_FALSE(host.tray);
    // The callback is removed too, so a later close does not reach the detached integration.
    EXPECT_FALSE(host.closeRequested);
}

TEST_F(DesktopIntegrationTest, CloseHidesOnlyWhileATrayCanBringTheWindowBack)
{
    // The closes column is the return value: true lets the window close, false means it was hidden
    // instead.
    const struct
    {
        const char* name;
        bool trayAvailable;
        bool attach;
        bool closes;
    } cases[] = {
        {"tray", true, true, false},
        // Hidden without a tray, nobody could reach the app again: the window closes.
        {"no tray on this desktop", false, true, true},
        {"not attached", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDesktopHost desktop;
        desktop.trayAvailable = c.trayAvailable;
        int quitsHere = 0;
        DesktopIntegration subject(desktop, {{}, [&] { ++quitsHere; }});
        if (c.attach)
            subject.attach();
        EXPECT_EQ(subject.handleCloseRequest(), c.closes);
        EXPECT_EQ(desktop.log.contains(QStringLiteral("hide")), !c.closes);
        // Closed for good while attached: nothing is left to bring the app back.
        EXPECT_EQ(quitsHere, c.closes && c.attach ? 1 : 0);
    }
}

// Whether closing quits is decided at each close: the tray can go (a panel restart)
// and come back while the app runs.
TEST_F(DesktopIntegrationTest, EachCloseAsksWhetherTheTrayIsStillThere)
{
    integration.attach();
    EXPECT_FALSE(integration.handleCloseRequest());
    EXPECT_EQ(quits, 0);
    // The first close hid the window, so it is shown again before the second.
    host.showWindow();
    // Removes the tray directly, without destroyTray(), as if the panel had gone without telling
    // the app.
    host.tray = false;
    EXPECT_TRUE(integration.handleCloseRequest());
    EXPECT_EQ(quits, 1);
}

TEST_F(DesktopIntegrationTest, TrayAndHotKeyReachTheirActions)
{
    integration.attach();
    host.hideWindow();
    host.log.clear();
    host.trayMenuChosen(QStringLiteral("open"));
    // A hidden window has to be shown before it can be restored and focused.
    EXPECT_EQ(host.log, (QStringList{"show", "restore", "focus"}));
    host.log.clear();
    host.trayActivated();
    EXPECT_EQ(host.log, (QStringList{"restore", "focus"})); // already visible
    host.trayMenuChosen(QStringLiteral("quick_add"));
    host.hotKeyPressed();
    host.trayMenuChosen(QStringLiteral("something else"));
    // One from the menu and one from the hot key; the unknown menu id adds nothing.
    EXPECT_EQ(quickAdds, 2);
    EXPECT_EQ(quits, 0);

    host.log.clear();
    host.trayMenuChosen(QStringLiteral("exit"));
    // The close request passes through the callback while no tray is left, a case that quits by
    // itself, yet the count must be one and not two.
    EXPECT_EQ(quits, 1);
    // Leaving really closes the window instead of hiding it.
    EXPECT_EQ(host.log, (QStringList{"destroyTray", "close"}));
    EXPECT_FALSE(host.visible);
}

TEST_F(DesktopIntegrationTest, QuitForUpdateClosesWithoutHiding)
{
    integration.attach();
    host.log.clear();
    integration.quitForUpdate();
    // The tray is removed first. If it were still up, the close would only hide the window and the
    // app would keep running.
    EXPECT_EQ(host.log, (QStringList{"destroyTray", "close"}));
    EXPECT_FALSE(host.visible);
    EXPECT_EQ(quits, 1);
}

TEST_F(DesktopIntegrationTest, ARefusedHotKeyIsReportedAndTheTrayStays)
{
    host.hotKeyError = QStringLiteral("Сочетание Ctrl+Alt+Space уже занято другой программой.");
    integration.attach();
    // A refused shortcut costs the user that shortcut alone; tray and closing behaviour still
    // work.
    EXPECT_TRUE(integration.isAttached());
    EXPECT_TRUE(host.tray);
    EXPECT_EQ(QuickAddHotKeyStatus::instance().problem(), host.hotKeyError);
    // Needed to try again, because attaching while attached does nothing. The successful
    // registration then clears the old problem.
    integration.detach();
    host.hotKeyError.clear();
    integration.attach();
    EXPECT_TRUE(QuickAddHotKeyStatus::instance().problem().isEmpty());
}

// At a desktop session's start the app may come up before the panel: the icon goes
// up once the panel's tray is there, and from then on a close hides the window.
TEST_F(DesktopIntegrationTest, ATrayThatAppearsAfterTheStartGetsTheIcon)
{
    host.trayAvailable = false;
    integration.attach();
    EXPECT_FALSE(host.tray);

    host.trayAvailable = true;
    // Runs the event loop so that the watch timer can fire, and returns as soon as the tray is up.
    // Twenty intervals are the upper limit, which leaves room for a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.tray; }, 20 * int(DesktopIntegration::kTrayWatchInterval.count())));
    EXPECT_EQ(host.menu, DesktopIntegration::trayMenu());
    // The answer follows the tray that has appeared since attach(): the same call would have
    // closed the window and quit before.
    EXPECT_FALSE(integration.handleCloseRequest());
    EXPECT_FALSE(host.visible);
    EXPECT_EQ(quits, 0);
}

} // namespace
} // namespace korvane
