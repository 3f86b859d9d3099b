/*
 * Remembers the last reported focus state and announces changes to it. A wait for focus races that
 * announcement against a timer, and the first to come gives the answer.
 */
#include "shared/util/window_focus_observer.h"

#include <QTimer>

#include <memory>

namespace korvane {

WindowFocusObserver::WindowFocusObserver(QObject* parent)
    : QObject(parent)
{
}

WindowFocusObserver& WindowFocusObserver::instance()
{
    static WindowFocusObserver observer;
    return observer;
}

void WindowFocusObserver::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    Q_EMIT focusChanged(focused);
}

void WindowFocusObserver::whenFocused(QObject* receiver, std::function<void(bool)> done, int timeoutMs)
{
    // The waiter belongs to the observer, so it can outlive the receiver; this guarded pointer
    // lets finish skip the call then.
    QPointer<QObject> target(receiver);
    if (m_focused) {
        // Asynchronously, as when the focus arrives later.
        QTimer::singleShot(0, receiver, [done] { done(true); });
        return;
    }
    // The first of focus and time-out answers; the waiter then goes, taking the other with it.
    auto* waiter = new QObject(this);
    // Shared by both copies of finish: deleteLater leaves the waiter connected until a later turn,
    // so this flag stops a second answer.
    auto answered = std::make_shared<bool>(false);
    auto finish = [waiter, target, done, answered](bool focused) {
        if (*answered)
            return;
        *answered = true;
        waiter->deleteLater();
        if (target)
            done(focused);
    };
    connect(this, &WindowFocusObserver::focusChanged, waiter, [finish](bool focused) {
        if (focused)
            finish(true);
    });
    QTimer::singleShot(timeoutMs, waiter, [finish] { finish(false); });
}

} // namespace korvane
