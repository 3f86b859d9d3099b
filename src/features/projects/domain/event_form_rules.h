#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace korvane {

// The fee as the form shows it for editing: formatFee's text without its currency
// ("1 500,50" for 150050 minor units in "₽"); empty without a fee.
QString eventFeeFieldText(const std::optional<qint64>& amount, const std::optional<QString>& currency);

// The typed fee in minor units, none for blank text. Any kind of space between
// digit groups is accepted (the form's own text holds no-break spaces), so an
// untouched fee saves unchanged. Throws UserFacingError for text that is not a
// number, a negative amount or one past the largest fee.
std::optional<qint64> readEventFee(const QString& text);

// The event's start: the day at the time, or the day's midnight without a time.
QDateTime eventStart(const QDate& day, const std::optional<QTime>& start);
// The end at the given time of the same day, moved to the next calendar day when it
// is not after the start (an event past midnight); none without an end time.
std::optional<QDateTime> eventEnd(const QDate& day, const std::optional<QTime>& start, const std::optional<QTime>& end);

} // namespace korvane
