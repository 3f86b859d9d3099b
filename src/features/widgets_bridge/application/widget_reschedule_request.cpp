/*
 * Keeps one flag: request() emits changed() even when already pending, consume() only when it
 * clears the flag.
 */
#include "features/widgets_bridge/application/widget_reschedule_request.h"

namespace korvane {

void WidgetRescheduleRequest::request()
{
    m_pending = true;
    Q_EMIT changed();
}

void WidgetRescheduleRequest::consume()
{
    if (!m_pending)
        return;
    m_pending = false;
    Q_EMIT changed();
}

} // namespace korvane
