#pragma once

#include <QString>

#include <optional>

namespace korvane {

// The largest amount or target a habit keeps.
constexpr double kMaxHabitNumber = 1e9;

// A typed amount or target: "2,5" and "2.5" read alike, spaces around are ignored.
// None when the text is no finite number ("12 км", "inf", "1.2.3").
std::optional<double> readHabitNumber(const QString& text);

// Whether an amount or target lies between 0 and kMaxHabitNumber.
bool isHabitNumberInRange(double value);

// The refusal shown for a number that cannot be read or kept.
QString habitNumberRefusal();

} // namespace korvane
