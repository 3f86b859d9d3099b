#pragma once

#include <QRect>

class QWidget;

namespace korvane {

class DeviceSettings;

// Where the main window opens: where the person left it, or else at its preferred
// size but never larger than the screen's free area (the title bar included),
// centred on it. The last place is kept in the device's settings.
class WindowPlacement
{
public:
    static inline const QString kGeometryKey = QStringLiteral("window_geometry");
    static constexpr QSize kPreferredSize{1280, 800};
    // Room for the title bar and borders the desktop adds around the window.
    static constexpr QSize kFrameAllowance{16, 48};

    // The first window's geometry (without its frame) on a screen whose free area is `available`.
    static QRect firstGeometry(const QRect& available);

    // Restores the remembered place, or takes the first geometry on the window's screen.
    static void place(QWidget& window, DeviceSettings& device);
    static void remember(const QWidget& window, DeviceSettings& device);
};

} // namespace korvane
