/*
 * Claims Ctrl+Alt+Space on the X root window and turns a matching key press into a signal. grab()
 * looks up the space key's code, places one passive grab per lock state through grabOn(), and only
 * then stores the connection, root and keycode and starts listening for native events. A non-null
 * m_connection marks a held grab and guards grab(), ungrab() and the event filter. Built without
 * XCB, grabbing just reports that the key is unavailable.
 */
#include "features/desktop_tray/presentation/x11_global_hot_key.h"

#include <QGuiApplication>

#ifdef KORVANE_HAVE_XCB
#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <cstdlib>
#endif

namespace korvane {

namespace {

const QString kTaken = QStringLiteral("Сочетание Ctrl+Alt+Space уже занято другой программой.");
const QString kUnavailable = QStringLiteral("Глобальные сочетания клавиш недоступны на этом рабочем столе.");

#ifdef KORVANE_HAVE_XCB
constexpr std::uint32_t kSpaceKeysym = 0x20;
constexpr std::uint16_t kBaseModifiers = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1; // Ctrl + Alt
// Num Lock is Mod2 on every common keymap.
constexpr std::uint16_t kLockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Modifiers that decide whether a press is ours; the lock states are ignored.
constexpr std::uint16_t kRelevantModifiers =
    XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_4;

// Gives 0 when the mapping cannot be read or no key yields a space. X keycodes start at 8, so 0
// cannot be mistaken for a key.
std::uint8_t spaceKeycode(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const std::uint8_t first = setup->min_keycode;
    // Both ends are inclusive: codes 8 to 255 make 248 keys.
    const int count = setup->max_keycode - first + 1;
    xcb_get_keyboard_mapping_reply_t* reply =
        xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, first, count), nullptr);
    if (!reply)
        return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    std::uint8_t found = 0;
    for (int code = 0; code < count && !found; ++code) {
        for (int i = 0; i < perCode; ++i) {
            // The reply is one flat table with perCode symbols per key: with perCode 7, the
            // symbols for code 2 start at index 14, and with first at 8 the keycode is 10.
            if (keysyms[code * perCode + i] == kSpaceKeysym) {
                found = std::uint8_t(first + code);
                break;
            }
        }
    }
    std::free(reply);
    return found;
}
#endif

} // namespace

X11GlobalHotKey::X11GlobalHotKey(QObject* parent)
    : QObject(parent)
{
}

X11GlobalHotKey::~X11GlobalHotKey()
{
    ungrab();
}

std::optional<QString> X11GlobalHotKey::grabOn(xcb_connection_t* connection, std::uint32_t root, std::uint8_t& keycode)
{
#ifdef KORVANE_HAVE_XCB
    if (!connection || xcb_connection_has_error(connection))
        return kUnavailable;
    keycode = spaceKeycode(connection);
    if (!keycode)
        return kUnavailable;
    for (std::uint16_t lock : kLockVariants) {
        // The checked form lets xcb_request_check() wait for the server's answer, so a refusal is
        // known here and not as a later error event.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(connection, 1, root, kBaseModifiers | lock, keycode,
                                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            std::free(error);
            // Gives back the lock variants already granted, so a refusal midway leaves no partial
            // grab.
            ungrabOn(connection, root, keycode);
            return kTaken; // BadAccess: another client holds the combination
        }
    }
    return std::nullopt;
#else
    Q_UNUSED(connection);
    Q_UNUSED(root);
    Q_UNUSED(keycode);
    return kUnavailable;
#endif
}

void X11GlobalHotKey::ungrabOn(xcb_connection_t* connection, std::uint32_t root, std::uint8_t keycode)
{
#ifdef KORVANE_HAVE_XCB
    if (!connection || !keycode)
        return;
    for (std::uint16_t lock : kLockVariants)
        xcb_ungrab_key(connection, keycode, root, kBaseModifiers | lock);
    // A round trip, so the key is free for other clients once this returns: the server
    // does not order one client's requests against another's.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
#else
    Q_UNUSED(connection);
    Q_UNUSED(root);
    Q_UNUSED(keycode);
#endif
}

bool X11GlobalHotKey::grab(QString& error)
{
    if (m_connection)
        return true;
#ifdef KORVANE_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        error = kUnavailable; // Wayland, offscreen, no display
        return false;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::uint8_t keycode = 0;
    if (const auto failure = grabOn(connection, root, keycode)) {
        error = *failure;
        return false;
    }
    // Stored only after every variant is granted, so a failed grab() leaves the object unchanged
    // and can be tried again.
    m_connection = connection;
    m_root = root;
    m_keycode = keycode;
    qGuiApp->installNativeEventFilter(this);
    return true;
#else
    error = kUnavailable;
    return false;
#endif
}

void X11GlobalHotKey::ungrab()
{
    if (!m_connection)
        return;
    // The application object may already be gone when the destructor gets here.
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
    ungrabOn(m_connection, m_root, m_keycode);
    m_connection = nullptr;
}

bool X11GlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
#ifdef KORVANE_HAVE_XCB
    if (!m_connection || eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client: 0x82 masks to 2, a key press like any
    // other.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
    // Ctrl+Alt with Caps Lock on still matches, as lock bits fall outside the mask; Ctrl+Alt+Shift
    // does not.
    if (press->detail != m_keycode || (press->state & kRelevantModifiers) != kBaseModifiers)
        return false;
    Q_EMIT activated();
    return true;
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
    return false;
#endif
}

} // namespace korvane
