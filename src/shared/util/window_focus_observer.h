#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace korvane {

// Whether a window has the keyboard focus, for code that must wait for it before
// moving the focus into a field (the desktop hands focus over asynchronously).
class WindowFocusObserver : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultWaitMs = 1500;

    explicit WindowFocusObserver(QObject* parent = nullptr);

    // The main window's observer; the desktop layer feeds it.
    static WindowFocusObserver& instance();

    bool isFocused() const { return m_focused; }
    void setFocused(bool focused);

    // Calls `done(true)` once the window is focused (at once when it already is), or
    // `done(false)` after `timeoutMs`: a window the desktop never focuses must not
    // leave its caller waiting for ever. Nothing is called once `receiver` is gone.
    void whenFocused(QObject* receiver, std::function<void(bool focused)> done, int timeoutMs = kDefaultWaitMs);

Q_SIGNALS:
    void focusChanged(bool focused);

private:
    bool m_focused = true; // until told otherwise: no desktop means nothing to wait for
};

} // namespace korvane
