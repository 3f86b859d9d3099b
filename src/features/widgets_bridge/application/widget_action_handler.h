#pragma once

#include <QUrl>

namespace korvane {

class WidgetActionGate;
class WidgetBridge;

// The widgets' two ways in: a link (through the gate's checks, its token spent once)
// and the host's queue of actions taken while the app was not running.
class WidgetActionHandler
{
public:
    WidgetActionHandler(WidgetActionGate& gate, WidgetBridge& bridge)
        : m_gate(gate)
        , m_bridge(bridge)
    {
    }

    void handle(const QUrl& link);
    // Applies the queue in order; one failing entry does not stop the rest. Returns
    // how many were applied.
    int drainPendingWidgetActions();

private:
    WidgetActionGate& m_gate;
    WidgetBridge& m_bridge;
};

} // namespace korvane
