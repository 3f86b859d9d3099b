#include "features/desktop_tray/application/desktop_integration.h"
#include "features/desktop_tray/presentation/qt_desktop_host.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The tray's picture is the application's icon; without one the tray is not put up,
// since an empty spot in the panel is as good as no tray.
class QtDesktopHostTest : public testing::Test
{
protected:
    ~QtDesktopHostTest() override { QApplication::setWindowIcon(QIcon()); }

    static QIcon someIcon()
    {
        QImage image(22, 22, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        return QIcon(QPixmap::fromImage(image));
    }

    QWidget window;
    QtDesktopHost host{[this] { return &window; }};
};

TEST_F(QtDesktopHostTest, TheTrayShowsTheAppsIconOrIsNotPutUp)
{
    QApplication::setWindowIcon(QIcon());
    host.showTray(QStringLiteral("Korvane"), DesktopIntegration::trayMenu());
    EXPECT_EQ(host.trayIcon(), nullptr);
    EXPECT_FALSE(host.hasTray());

    QApplication::setWindowIcon(someIcon());
    host.showTray(QStringLiteral("Korvane"), DesktopIntegration::trayMenu());
    ASSERT_NE(host.trayIcon(), nullptr);
    EXPECT_FALSE(host.trayIcon()->icon().isNull());
    EXPECT_EQ(host.trayIcon()->toolTip(), QStringLiteral("Korvane"));
    // This platform has no tray to show it in: still no tray, so closing quits.
    EXPECT_EQ(host.hasTray(), QSystemTrayIcon::isSystemTrayAvailable());
}

// A desktop that always has a tray, so the integration puts its icon up here too.
class TrayEverywhereHost : public QtDesktopHost
{
public:
    using QtDesktopHost::QtDesktopHost;
    bool isTrayAvailable() const override { return true; }
};

// "Выход" clicked in the tray's menu: the menu finishes its own handling of the
// click before the app quits and the tray goes, so nothing runs on in freed memory.
TEST_F(QtDesktopHostTest, ExitFromTheTrayMenuQuitsOnceTheMenuIsDone)
{
    QApplication::setWindowIcon(someIcon());
    window.show();
    TrayEverywhereHost tray([this] { return &window; });
    int quits = 0;
    DesktopIntegration integration(tray, {[] {}, [&quits] { ++quits; }});
    integration.attach();
    ASSERT_NE(tray.trayIcon(), nullptr);
    const QPointer<QMenu> menu = tray.trayIcon()->contextMenu();
    ASSERT_TRUE(menu);
    QAction* exit = nullptr;
    for (QAction* action : menu->actions())
        exit = action->text() == QStringLiteral("Выход") ? action : exit;
    ASSERT_NE(exit, nullptr);
    menu->popup(QPoint(40, 40));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.data()));

    QTest::mouseClick(menu.data(), Qt::LeftButton, {}, menu->actionGeometry(exit).center());
    EXPECT_TRUE(menu) << "the menu was deleted inside its own click";
    EXPECT_EQ(quits, 0) << "the quit ran inside the menu's click";
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits == 1 && !menu; }, 10000));
    EXPECT_EQ(tray.trayIcon(), nullptr);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace korvane
