/*
 * Sends fake mouse and key events to an X server through Xlib and XTEST functions looked up at run
 * time. open() loads the libraries, connects and checks for the extension; the other methods use
 * the function table and the display unchecked, so they need an open() that returned an empty
 * string. Events are requests in Xlib's output buffer, and sync() pushes them out and waits for
 * the server.
 */
#include "support/x_test_input.h"

#include <QList>

#include <dlfcn.h>

namespace korvane::test {

// The few Xlib and XTEST entry points used, as their libraries export them.
struct XTestInput::Api
{
    void* x11 = nullptr;
    void* xtst = nullptr;
    // Without the X headers the compiler cannot check these signatures, so each must match the
    // library's own. The display is passed as an opaque pointer.
    void* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(void*) = nullptr;
    int (*sync)(void*, int) = nullptr;
    unsigned long (*stringToKeysym)(const char*) = nullptr;
    unsigned char (*keysymToKeycode)(void*, unsigned long) = nullptr;
    int (*queryExtension)(void*, int*, int*, int*, int*) = nullptr;
    int (*fakeKey)(void*, unsigned int, int, unsigned long) = nullptr;
    int (*fakeButton)(void*, unsigned int, int, unsigned long) = nullptr;
    int (*fakeMotion)(void*, int, int, int, unsigned long) = nullptr;
    int (*getInputFocus)(void*, unsigned long*, int*) = nullptr;

    ~Api()
    {
        if (xtst)
            dlclose(xtst);
        if (x11)
            dlclose(x11);
    }

    // F is deduced from the member passed in, so the looked-up address is cast to exactly that
    // member's type.
    template <typename F>
    static bool bind(void* library, const char* name, F& function)
    {
        function = reinterpret_cast<F>(dlsym(library, name));
        return function != nullptr;
    }

    bool load()
    {
        // Both handles are stored before either is tested, so the destructor closes one that
        // opened even if the other did not. The chain below stops at the first missing symbol.
        x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        return x11 && xtst && bind(x11, "XOpenDisplay", openDisplay) && bind(x11, "XCloseDisplay", closeDisplay)
            && bind(x11, "XSync", sync) && bind(x11, "XStringToKeysym", stringToKeysym)
            && bind(x11, "XKeysymToKeycode", keysymToKeycode) && bind(xtst, "XTestQueryExtension", queryExtension)
            && bind(xtst, "XTestFakeKeyEvent", fakeKey) && bind(xtst, "XTestFakeButtonEvent", fakeButton)
            && bind(xtst, "XTestFakeMotionEvent", fakeMotion) && bind(x11, "XGetInputFocus", getInputFocus);
    }
};

XTestInput::~XTestInput()
{
    // The display closes first: closeDisplay lives in the table, and deleting the table unloads
    // the libraries. A display implies a table, since open() sets the table first.
    if (m_display)
        m_api->closeDisplay(m_display);
    delete m_api;
}

QString XTestInput::open(const QString& display)
{
    m_api = new Api;
    if (!m_api->load())
        return QStringLiteral("the X client libraries (libX11, libXtst) are not installed");
    m_display = m_api->openDisplay(display.toLatin1().constData());
    if (!m_display)
        return QStringLiteral("no X server answers on ") + display;
    int event = 0, error = 0, major = 0, minor = 0;
    // The four numbers go unused, but the call writes them. On failure the display stays set, and
    // the destructor closes it.
    if (!m_api->queryExtension(m_display, &event, &error, &major, &minor))
        return QStringLiteral("the X server has no XTEST extension");
    return {};
}

unsigned long XTestInput::focusedWindow()
{
    unsigned long focus = 0;
    int revertTo = 0;
    // Asks the server and waits for its reply. With no window focused, the result can be 0 (None)
    // or 1 (PointerRoot).
    m_api->getInputFocus(m_display, &focus, &revertTo);
    return focus;
}

void XTestInput::click(QPoint screenPosition)
{
    constexpr int kCurrentScreen = -1;
    constexpr unsigned int kLeftButton = 1;
    // The pointer moves first, because a button event takes effect where the pointer is. Nothing
    // is flushed here, so follow with sync() when the click must have arrived.
    m_api->fakeMotion(m_display, kCurrentScreen, screenPosition.x(), screenPosition.y(), 0);
    m_api->fakeButton(m_display, kLeftButton, 1, 0);
    m_api->fakeButton(m_display, kLeftButton, 0, 0);
}

void XTestInput::type(const QString& text, const std::function<void()>& betweenKeys)
{
    for (const QChar c : text) {
        // X names the blank's keysym "space", while a letter or digit is its own name. The keycode
        // stands for a key and no Shift is held, so "A" would type "a".
        const QByteArray name = c == QLatin1Char(' ') ? QByteArrayLiteral("space") : QString(c).toLatin1();
        const unsigned char code = m_api->keysymToKeycode(m_display, m_api->stringToKeysym(name.constData()));
        m_api->fakeKey(m_display, code, 1, 0);
        m_api->fakeKey(m_display, code, 0, 0);
        sync();
        betweenKeys();
    }
}

void XTestInput::pressTogether(const QStringList& keys)
{
    // All codes are looked up before the first press. Control_L, Alt_L, space go down in that
    // order and come up as space, Alt_L, Control_L.
    QList<unsigned char> codes;
    for (const QString& key : keys)
        codes.append(m_api->keysymToKeycode(m_display, m_api->stringToKeysym(key.toLatin1().constData())));
    for (const unsigned char code : codes)
        m_api->fakeKey(m_display, code, 1, 0);
    for (auto code = codes.crbegin(); code != codes.crend(); ++code)
        m_api->fakeKey(m_display, *code, 0, 0);
    sync();
}

void XTestInput::sync()
{
    // The 0 keeps events already queued for this connection instead of discarding them.
    m_api->sync(m_display, 0);
}

} // namespace korvane::test
