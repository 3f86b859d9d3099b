#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace korvane {

// The geometry of the habits table for the width it gets: a name column of at least
// 104 (30 % of the width) and as many 48-wide day columns as fit, 4 to 14.
struct HabitTableLayout
{
    static constexpr int kCellWidth = 48;
    static constexpr int kSidePadding = 12;
    static constexpr int kMinDays = 4;
    static constexpr int kMaxDays = 14;

    static int nameWidth(int width);
    static int dayCount(int width);
    // Today first, then the days before it, as calendar days.
    static QList<QDate> days(const QDate& today, int count);
    // "ПН" … "ВС".
    static QString weekdayLabel(const QDate& day);
};

} // namespace korvane
