#include "features/desktop_tray/application/desktop_integration.h"
#include "features/desktop_tray/presentation/qt_desktop_host.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QSystemTrayIcon>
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

} // namespace
} // namespace korvane
