/*
 * Builds the short local-time text of an event; an end that is not later than the start is
 * ignored, so only the start then decides between one time and none.
 */
#include "features/tasks/domain/event_time_range.h"

#include "shared/util/due_time.h"

#include <QLocale>

namespace korvane {

namespace {

QString hoursAndMinutes(const QDateTime& value)
{
    return QLocale().toString(value.toLocalTime(), QStringLiteral("HH:mm"));
}

} // namespace

std::optional<QString> formatTimeRange(const QDateTime& start, const std::optional<QDateTime>& end)
{
    const bool endsLater = end && *end > start;
    if (endsLater)
        return hoursAndMinutes(start) + QStringLiteral(" - ") + hoursAndMinutes(*end);
    if (hasMeaningfulTime(start))
        return hoursAndMinutes(start);
    return std::nullopt;
}

} // namespace korvane
