#pragma once

#include <QObject>

#include <functional>

namespace korvane {

// Runs an action once on the next event-loop turn however often it is asked for
// during this one: several sources changing together cause one rebuild. Owned by
// (a child of) the object whose action it runs, so a pending call dies with it.
class NextTurnCall : public QObject
{
public:
    NextTurnCall(std::function<void()> action, QObject* parent);

    void request();
    // Runs the action now, in place of a call asked for and not yet made.
    void runNow();
    bool isPending() const { return m_pending; }

private:
    std::function<void()> m_action;
    bool m_pending = false;
};

} // namespace korvane
