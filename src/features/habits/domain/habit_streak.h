#pragma once

#include <QDateTime>

namespace korvane {

// A run of consecutive done days: local midnights of its first and last day.
struct HabitStreak
{
    QDateTime start;
    QDateTime end;
    int length = 0;

    bool operator==(const HabitStreak&) const = default;
};

} // namespace korvane
