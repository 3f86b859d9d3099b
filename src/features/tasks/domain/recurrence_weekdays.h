#pragma once

#include <QList>
#include <QString>

namespace korvane {

// Weekday numbers as the calendar counts them: Monday = 1 … Sunday = 7.

// "Sun, mon ,mon,xx" → {1, 7}: ascending, without duplicates; unknown items are skipped.
QList<int> parseRecurrenceWeekdays(const QString& text);

// {7, 1, 9} → "mon,sun": Monday-to-Sunday order, no spaces; numbers outside 1…7 are dropped.
QString formatRecurrenceWeekdays(const QList<int>& numbers);

} // namespace korvane
