#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>

namespace korvane {

// The quick days the date sheet and the row menu offer, from a local day. Every step
// is a calendar day, so a DST change in between never shifts a day.

QDate presetTomorrow(const QDate& today);
// The first Saturday on or after today (today on a Saturday). One rule for every
// "weekend" button, so the sheet and the menu never disagree.
QDate presetWeekend(const QDate& today);
// The first Monday after today (a week later on a Monday).
QDate presetNextWeek(const QDate& today);
// Seven calendar days later.
QDate presetInAWeek(const QDate& today);

// The date sheet's starting time: the hour and minute of the initial date when it
// has one (a value at exactly midnight has none; seconds are ignored).
std::optional<QTime> chosenTimeOf(const std::optional<QDateTime>& initialDate);
// A picked day at the chosen time, or at local midnight without one.
QDateTime dayAtChosenTime(const QDate& day, const std::optional<QTime>& time);

// The Monday of the week that holds `day`.
QDate mondayOf(const QDate& day);

} // namespace korvane
