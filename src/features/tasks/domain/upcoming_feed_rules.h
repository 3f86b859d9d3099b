#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>
#include <QString>

namespace korvane {

// A day target takes a task unless it is already due that (local) day.
bool dayAcceptsTask(const QDate& day, const std::optional<QDateTime>& taskDue);

// The upcoming feed: item 0 is the overdue block, item i ≥ 1 the day i − 1 days
// after today, up to the last day block.
int upcomingItemOfDate(const QDate& day, const QDate& today, int lastItem = 540);
// A short scroll (1 to 14 items) animates for 18 ms per item plus 220 ms; none or a
// longer one jumps (0).
int upcomingScrollDurationMs(int itemDistance);
// "Срок изменён на " + this: "Сегодня", "Завтра" or "d MMM".
QString upcomingDropDateLabel(const QDate& day, const QDate& today);

// The drag auto-scroll near the feed's edges: pixels per 16 ms tick, negative
// upwards, 0 outside the 108 px zones; up to 16 px, eased by how deep the pointer is.
double dragAutoScrollStep(double pointerY, double top, double bottom);

} // namespace korvane
