#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace korvane {

// Ctrl+Alt+Space for the whole X11 desktop: a passive grab on the root window, also
// with Caps Lock and Num Lock on (X matches modifiers exactly), and a native event
// filter that turns the grabbed key into activated(). Elsewhere (Wayland, no display)
// registration reports that the key is unavailable.
class X11GlobalHotKey : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit X11GlobalHotKey(QObject* parent = nullptr);
    ~X11GlobalHotKey() override;

    // On the application's own X connection. False with `error` set when it fails.
    bool grab(QString& error);
    void ungrab();
    bool isGrabbed() const { return m_connection != nullptr; }

    // The grab on any X connection (the smoke test uses its own). None on success,
    // else the reason. `keycode` receives the key that was grabbed.
    static std::optional<QString> grabOn(xcb_connection_t* connection, std::uint32_t root, std::uint8_t& keycode);
    static void ungrabOn(xcb_connection_t* connection, std::uint32_t root, std::uint8_t keycode);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    void activated();

private:
    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint8_t m_keycode = 0;
};

} // namespace korvane
