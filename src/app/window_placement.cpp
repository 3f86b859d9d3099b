/*
 * Chooses where a window opens and stores its place between runs. remember() writes Qt's geometry
 * blob as base64 text under one settings key; place() decodes it and falls back to firstGeometry()
 * when nothing is stored, Qt refuses the blob or reading throws.
 */
#include "app/window_placement.h"

#include "database/device_settings.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace korvane {

QRect WindowPlacement::firstGeometry(const QRect& available)
{
    const QSize room = (available.size() - kFrameAllowance).expandedTo(QSize(1, 1));
    const QSize size = kPreferredSize.boundedTo(room);
    QRect geometry(QPoint(), size);
    geometry.moveCenter(available.center());
    // The title bar sits above the client area: keep it on the screen.
    const int top = available.top() + (kFrameAllowance.height() - kFrameAllowance.width() / 2);
    // On a free area of 1366x728 at the origin the size becomes 1280x680. Centring puts its top at
    // 24, less than 48 - 16 / 2 = 40, so it moves down to 40 and still ends 8 pixels above the
    // bottom.
    if (geometry.top() < top)
        geometry.moveTop(top);
    return geometry;
}

void WindowPlacement::place(QWidget& window, DeviceSettings& device)
{
    try {
        const std::optional<QString> saved = device.readValue(kGeometryKey);
        // Qt moves a remembered place that is off every screen back onto one.
        if (saved && window.restoreGeometry(QByteArray::fromBase64(saved->toLatin1())))
            return;
    } catch (const std::exception& error) {
        qWarning() << "window: the remembered place is unreadable:" << error.what();
    }
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen)
        window.setGeometry(firstGeometry(screen->availableGeometry()));
}

void WindowPlacement::remember(const QWidget& window, DeviceSettings& device)
{
    try {
        device.writeValue(kGeometryKey, QString::fromLatin1(window.saveGeometry().toBase64()));
    } catch (const std::exception& error) {
        qWarning() << "window: its place could not be kept:" << error.what();
    }
}

} // namespace korvane
