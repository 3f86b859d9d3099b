/*
 * Holds the optional selected day and signals only when it differs, so clearing it twice tells
 * listeners once.
 */
#include "features/tasks/application/upcoming_selected_day.h"

namespace korvane {

const Provider<std::shared_ptr<UpcomingSelectedDay>> upcomingSelectedDayProvider{
    "upcomingSelectedDay", [](ProviderScope&) { return std::make_shared<UpcomingSelectedDay>(); }};

void UpcomingSelectedDay::setDay(const std::optional<QDate>& day)
{
    if (day == m_day)
        return;
    // Stored before the signal, so listeners calling day() get the new value.
    m_day = day;
    Q_EMIT changed();
}

} // namespace korvane
