/*
 * Feeds both entry points into the gate: single links, whose outcome is dropped, and the queue
 * from the bridge, which is parsed and applied entry by entry.
 */
#include "features/widgets_bridge/application/widget_action_handler.h"

#include "features/widgets_bridge/application/widget_action_gate.h"
#include "features/widgets_bridge/application/widget_bridge.h"
#include "features/widgets_bridge/domain/widget_action_request.h"
#include "shared/util/best_effort.h"

namespace korvane {

void WidgetActionHandler::handle(const QUrl& link)
{
    m_gate.handle(link);
}

int WidgetActionHandler::drainPendingWidgetActions()
{
    std::optional<QString> queue;
    tryBestEffortSync([&] { queue = m_bridge.drainPendingWidgetActions(); });
    int applied = 0;
    for (const PendingWidgetAction& pending : parsePendingWidgetActions(queue)) {
        tryBestEffortSync([&] {
            // Refused entries are not counted, and nothing here puts them back in the queue.
            if (m_gate.applyPending(pending) == WidgetActionOutcome::Applied)
                ++applied;
        });
    }
    return applied;
}

} // namespace korvane
