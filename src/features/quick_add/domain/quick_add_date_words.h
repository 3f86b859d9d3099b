#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace korvane {

// The calendar step a unit word names ("дня", "weeks", "месяц", "лет" ...).
enum class QuickAddUnit
{
    Day,
    Week,
    Month,
    Year,
};

// The single-word and two- or three-word recognisers of the quick-add grammar that
// read a date, a time of day or a weekday, with the word tables they share. Every
// word given to them is already normalised (QuickAddTokens::normalize). Dates are
// local calendar dates; the caller takes local midnight of them.
class QuickAddDateWords
{
public:
    // Typed counts above this are not read as counts: they would overflow the date
    // arithmetic or make a recurrence step absurdly long.
    static constexpr int kMaxCount = 9999;

    static std::optional<int> weekday(const QString& word); // Russian table first
    static std::optional<int> russianWeekday(const QString& word);
    static std::optional<int> englishWeekday(const QString& word);
    static std::optional<int> month(const QString& word);

    // A sign and decimal digits, or "0x" and hexadecimal digits.
    static bool isInteger(const QString& word);
    // An integer from 1 to kMaxCount.
    static std::optional<int> count(const QString& word);

    static std::optional<QuickAddUnit> unit(const QString& word);
    // "daily", "weekly", "monthly" or "yearly".
    static QString recurrenceUnitName(QuickAddUnit unit);

    static std::optional<QDate> singleTokenDate(const QString& word, QDate today);
    static std::optional<QDate> isoDate(const QString& word);
    static std::optional<QDate> numericDate(const QString& word, QDate today);
    static std::optional<QDate> datePhrase(const QString& word, const QString& next, QDate today);
    static std::optional<QDate> relativeDatePhrase(const QString& word, const QString& count,
                                                   const QString& unit, QDate today);
    static std::optional<QDate> weekdayBare(const QString& word, QDate today);
    // One to seven days ahead; the same weekday as today is a week ahead.
    static QDate nextWeekday(QDate today, int weekday);

    static std::optional<QTime> time(const QString& word);
    static std::optional<QTime> timeOfDay(const QString& word);

    // The date of that year, month and day, where a month or day beyond its range
    // carries into the following months and years (31.4 is 1 May). None outside
    // the years 1 to 9999.
    static std::optional<QDate> dateFromParts(qint64 year, qint64 month, qint64 day);
    // Local date-time of a date and a clock time; a time that the spring clock
    // change skips is read as the same span after midnight (02:30 becomes 03:30).
    static QDateTime localDateTime(QDate date, QTime time);
};

} // namespace korvane
