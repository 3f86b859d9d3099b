/*
 * Folds repeated requests into one zero-delay timer; the pending flag ties together request(), the
 * timer callback and runNow().
 */
#include "shared/util/next_turn_call.h"

#include <QTimer>

#include <utility>

namespace korvane {

NextTurnCall::NextTurnCall(std::function<void()> action, QObject* parent)
    : QObject(parent)
    , m_action(std::move(action))
{
}

void NextTurnCall::request()
{
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        // Made already by runNow().
        if (!std::exchange(m_pending, false))
            return;
        m_action();
    });
}

void NextTurnCall::runNow()
{
    // Cleared first, so that a request() made by the action schedules another run instead of being
    // lost.
    m_pending = false;
    m_action();
}

} // namespace korvane
