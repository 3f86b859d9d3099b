#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvane::test {

// A person's mouse and keyboard on an X display, through the server's XTEST
// extension: the events reach the app from the server, as a real device's do. Used
// from a thread of its own (each instance has its own connection), it plays at a
// person's pace while the app's loop runs on. The X client libraries are loaded at
// run time; no development headers are needed.
class XTestInput
{
public:
    XTestInput() = default;
    ~XTestInput();
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    // Empty when connected; else why not (a library missing, no server, no XTEST).
    QString open(const QString& display);

    // The window the server sends key presses to, as the window manager set it.
    unsigned long focusedWindow();

    void click(QPoint screenPosition);
    // Lower-case Latin letters, digits and blanks, as the keymap has them;
    // `betweenKeys` runs after each key has reached the server.
    void type(const QString& text, const std::function<void()>& betweenKeys);
    // Holds the keys down in order and lets them go in reverse, as a person presses a
    // shortcut; each is named as X names its keysym ("Control_L", "Alt_L", "space").
    void pressTogether(const QStringList& keys);
    // Waits until the server has taken everything sent so far.
    void sync();

private:
    struct Api;
    Api* m_api = nullptr;
    void* m_display = nullptr;
};

} // namespace korvane::test
