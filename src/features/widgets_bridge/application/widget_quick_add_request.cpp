/*
 * Holds a single pending quick-add: a new request() overwrites the date of the last, and consume()
 * emits changed() only if one was pending.
 */
#include "features/widgets_bridge/application/widget_quick_add_request.h"

namespace korvane {

void WidgetQuickAddRequest::request(const std::optional<QDate>& due)
{
    m_pending = true;
    m_due = due;
    Q_EMIT changed();
}

void WidgetQuickAddRequest::consume()
{
    if (!m_pending)
        return;
    m_pending = false;
    m_due.reset();
    Q_EMIT changed();
}

} // namespace korvane
