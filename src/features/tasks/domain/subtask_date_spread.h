#pragma once

#include <QDate>
#include <QList>

namespace korvane {

// `count` local days spread evenly from `first` to `last` inclusive, ascending: the
// first item gets the first day and the last item the last day; days repeat when
// there are more items than days. With `skipWeekends`, Saturdays and Sundays are not
// used unless the range holds nothing else. A `last` before `first` counts as `first`.
QList<QDate> spreadSubtaskDates(int count, const QDate& first, const QDate& last, bool skipWeekends);

} // namespace korvane
