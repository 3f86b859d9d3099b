#pragma once

#include <QHashFunctions>
#include <QString>

namespace korvane {

// How often a habit is meant to be done: `numerator` times in `denominator` days.
struct HabitFrequency
{
    qint64 numerator = 1;
    qint64 denominator = 1;

    // The frequency in words, as the habit screens show it.
    QString label() const;

    bool operator==(const HabitFrequency&) const = default;
};

inline size_t qHash(const HabitFrequency& frequency, size_t seed = 0)
{
    return qHashMulti(seed, frequency.numerator, frequency.denominator);
}

} // namespace korvane
