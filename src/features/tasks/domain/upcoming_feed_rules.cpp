/*
 * Holds the small rules of the upcoming feed: which day takes a task, which item shows a date, and
 * how scrolling and dragging move the list.
 */
#include "features/tasks/domain/upcoming_feed_rules.h"

#include "features/tasks/domain/task_date_wording.h"

#include <QEasingCurve>
#include <QPointF>

#include <algorithm>
#include <cstdlib>

namespace korvane {

bool dayAcceptsTask(const QDate& day, const std::optional<QDateTime>& taskDue)
{
    // The due instant is converted first because the same moment can fall on different dates in
    // UTC and local time.
    return day.isValid() && !(taskDue && taskDue->toLocalTime().date() == day);
}

int upcomingItemOfDate(const QDate& day, const QDate& today, int lastItem)
{
    const qint64 days = today.daysTo(day);
    if (days < 0)
        return 0;
    // Today gives 1 and tomorrow 2; a day 600 ahead gives 540 with the default last item.
    return int(std::min<qint64>(days + 1, lastItem));
}

int upcomingScrollDurationMs(int itemDistance)
{
    const int distance = std::abs(itemDistance);
    if (distance < 1 || distance > 14)
        return 0;
    return distance * 18 + 220;
}

QString upcomingDropDateLabel(const QDate& day, const QDate& today)
{
    if (day == today)
        return QStringLiteral("Сегодня");
    if (day == today.addDays(1))
        return QStringLiteral("Завтра");
    return formatRussianDate(day, QStringLiteral("d MMM"));
}

double dragAutoScrollStep(double pointerY, double top, double bottom)
{
    constexpr double kZone = 108;
    constexpr double kMaxStep = 16;
    static const QEasingCurve curve = [] {
        QEasingCurve easing(QEasingCurve::BezierSpline);
        easing.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1, 1));
        return easing;
    }();
    // Depth is measured from the zone's inner edge: 54 px in gives 0.5. The floor of 0.12 keeps
    // the list moving right at that edge, and a pointer beyond the viewport stays at the full
    // step.
    auto factor = [](double depth) { return curve.valueForProgress(std::clamp(depth / kZone, 0.12, 1.0)); };
    if (pointerY < top + kZone)
        return -kMaxStep * factor(top + kZone - pointerY);
    if (pointerY > bottom - kZone)
        return kMaxStep * factor(pointerY - (bottom - kZone));
    return 0;
}

} // namespace korvane
