/*
 * Turns single words and short word groups, Russian or English, into dates, times, weekdays,
 * counts and units. Words are compared as given with lower-case forms, and a reading that does not
 * fit gives none, so a caller can try another one. Weekday and month names come from tables built
 * on first use; no other state is kept, which is why `today` is passed in. Dates given by day and
 * month, and steps of months or years, are put together in dateFromParts, which keeps them within
 * years 1 to 9999.
 */
#include "features/quick_add/domain/quick_add_date_words.h"
#include "features/quick_add/domain/quick_add_tokens.h"

#include <QHash>

namespace korvane {

namespace {

using WordTable = QHash<QString, int>;

// Turns rows of one value with its many spellings into a hash from spelling to value. A spelling
// listed twice would keep the value of the later row.
WordTable buildTable(std::initializer_list<std::pair<int, std::initializer_list<const char*>>> rows)
{
    WordTable table;
    for (const auto& [value, words] : rows) {
        for (const char* word : words)
            table.insert(QString::fromUtf8(word), value);
    }
    return table;
}

const WordTable& russianWeekdays()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good. Values follow QDate::dayOfWeek, Monday 1 to Sunday 7, which nextWeekday subtracts from
    // directly.
    static const WordTable table = buildTable({
        {1, {"понедельник", "понедельника", "понедельнике", "понедельнику", "понедельникам", "пн"}},
        {2, {"вторник", "вторника", "вторнике", "вторникам", "вт"}},
        {3, {"среда", "среды", "среду", "средам", "ср"}},
        {4, {"четверг", "четверга", "четверге", "четвергам", "чт"}},
        {5, {"пятница", "пятницы", "пятницу", "пятницам", "пт"}},
        {6, {"суббота", "субботы", "субботу", "субботам", "сб"}},
        {7, {"воскресенье", "воскресенья", "воскресенью", "воскресеньям", "вс"}},
    });
    return table;
}

const WordTable& englishWeekdays()
{
    static const WordTable table = buildTable({
        {1, {"monday", "mon"}},
        {2, {"tuesday", "tue", "tues"}},
        {3, {"wednesday", "wed"}},
        {4, {"thursday", "thu", "thur", "thurs"}},
        {5, {"friday", "fri"}},
        {6, {"saturday", "sat"}},
        {7, {"sunday", "sun"}},
    });
    return table;
}

const WordTable& months()
{
    static const WordTable table = buildTable({
        {1, {"январь", "января", "янв"}},
        {2, {"февраль", "февраля", "фев"}},
        {3, {"март", "марта", "мар"}},
        {4, {"апрель", "апреля", "апр"}},
        {5, {"май", "мая"}},
        {6, {"июнь", "июня", "июн"}},
        {7, {"июль", "июля", "июл"}},
        {8, {"август", "августа", "авг"}},
        {9, {"сентябрь", "сентября", "сен", "сент"}},
        {10, {"октябрь", "октября", "окт"}},
        {11, {"ноябрь", "ноября", "ноя", "нояб"}},
        {12, {"декабрь", "декабря", "дек"}},
    });
    return table;
}

// An absent word gives none rather than the 0 that QHash::value would return.
std::optional<int> lookUp(const WordTable& table, const QString& word)
{
    const auto found = table.constFind(word);
    if (found == table.constEnd())
        return std::nullopt;
    return found.value();
}

// Gives -1 for a character that is no hexadecimal digit, which integerValue takes as a failed
// word.
int hexDigitValue(QChar c)
{
    if (QuickAddTokens::isAsciiDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// The value of an integer word, saturated just above the largest count so that
// a long run of digits can never overflow.
std::optional<qint64> integerValue(const QString& word)
{
    const auto accumulate = [](qint64 value, int digit, int base) {
        // Once reached, the cap holds: multiplying it by the base only gives something larger,
        // which is cut back to the same number. It lies one above the limit, so count still sees
        // the value as too large.
        const qint64 saturated = QuickAddDateWords::kMaxCount + 1;
        return std::min(value * base + digit, saturated);
    };
    qint64 value = 0;
    // A bare "0x" does not enter here but goes on to the decimal loop, which refuses the x. So
    // does a signed form such as "-0x10". "0x1f" gives 1 * 16 + 15 = 31.
    if (word.size() > 2 && word.startsWith(QLatin1String("0x"))) {
        for (qsizetype i = 2; i < word.size(); ++i) {
            const int digit = hexDigitValue(word.at(i));
            if (digit < 0)
                return std::nullopt;
            value = accumulate(value, digit, 16);
        }
        return value;
    }
    qsizetype i = 0;
    bool negative = false;
    if (!word.isEmpty() && (word.at(0) == u'+' || word.at(0) == u'-')) {
        negative = word.at(0) == u'-';
        i = 1;
    }
    // Nothing is left to read when the word is empty or only a sign.
    if (i == word.size())
        return std::nullopt;
    for (; i < word.size(); ++i) {
        if (!QuickAddTokens::isAsciiDigit(word.at(i)))
            return std::nullopt;
        value = accumulate(value, word.at(i).unicode() - u'0', 10);
    }
    return negative ? -value : value;
}

// Reads exactly `minDigits` to `maxDigits` ASCII digits at `pos`, moving `pos` past them.
std::optional<int> readDigits(const QString& text, qsizetype& pos, int minDigits, int maxDigits)
{
    // Callers ask for at most four digits, so the int cannot overflow. When too few are found,
    // `pos` has still moved past those that were read.
    int value = 0;
    int digits = 0;
    while (pos < text.size() && digits < maxDigits && QuickAddTokens::isAsciiDigit(text.at(pos))) {
        value = value * 10 + (text.at(pos).unicode() - u'0');
        ++pos;
        ++digits;
    }
    if (digits < minDigits)
        return std::nullopt;
    return value;
}

bool readDateSeparator(const QString& text, qsizetype& pos)
{
    if (pos < text.size() && (text.at(pos) == u'.' || text.at(pos) == u'/')) {
        ++pos;
        return true;
    }
    return false;
}

// Picks the year for a day and month typed without one: this year if the date is today or later,
// otherwise the next. On 10 March 2025, 5 March gives 2026 and 10 March gives 2025.
std::optional<QDate> resolveDayMonth(QDate today, int day, int month)
{
    const std::optional<QDate> thisYear = QuickAddDateWords::dateFromParts(today.year(), month, day);
    if (thisYear && *thisYear >= today)
        return thisYear;
    return QuickAddDateWords::dateFromParts(qint64(today.year()) + 1, month, day);
}

bool isWithinSupportedYears(QDate date)
{
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

// Days and weeks are plain day counts. Months and years go through dateFromParts, where a day the
// target month lacks runs on into the following one: 31 January 2025 plus one month is 3 March.
std::optional<QDate> stepForward(QDate today, QuickAddUnit unit, int count)
{
    std::optional<QDate> result;
    switch (unit) {
    case QuickAddUnit::Day:
        result = today.addDays(count);
        break;
    case QuickAddUnit::Week:
        // Widened before multiplying, so a large count of weeks cannot overflow an int.
        result = today.addDays(qint64(count) * 7);
        break;
    case QuickAddUnit::Month:
        result = QuickAddDateWords::dateFromParts(today.year(), qint64(today.month()) + count, today.day());
        break;
    case QuickAddUnit::Year:
        result = QuickAddDateWords::dateFromParts(qint64(today.year()) + count, today.month(), today.day());
        break;
    }
    if (!result || !isWithinSupportedYears(*result))
        return std::nullopt;
    return result;
}

} // namespace

std::optional<int> QuickAddDateWords::weekday(const QString& word)
{
    if (const auto day = russianWeekday(word))
        return day;
    return englishWeekday(word);
}

std::optional<int> QuickAddDateWords::russianWeekday(const QString& word)
{
    return lookUp(russianWeekdays(), word);
}

std::optional<int> QuickAddDateWords::englishWeekday(const QString& word)
{
    return lookUp(englishWeekdays(), word);
}

std::optional<int> QuickAddDateWords::month(const QString& word)
{
    return lookUp(months(), word);
}

// Accepts more than count does: zero, negative numbers and values above the limit are integers
// too.
bool QuickAddDateWords::isInteger(const QString& word)
{
    return integerValue(word).has_value();
}

std::optional<int> QuickAddDateWords::count(const QString& word)
{
    // Values above the limit arrive here as kMaxCount + 1, so one comparison refuses them and the
    // cast to int loses nothing.
    const std::optional<qint64> value = integerValue(word);
    if (!value || *value < 1 || *value > kMaxCount)
        return std::nullopt;
    return int(*value);
}

std::optional<QuickAddUnit> QuickAddDateWords::unit(const QString& word)
{
    // Stems cover the inflected forms, as in "дня" and "дней"; "день" has another stem and is
    // compared whole.
    if (word.startsWith(u"day") || word.startsWith(u"дн") || word == u"день")
        return QuickAddUnit::Day;
    if (word.startsWith(u"week") || word.startsWith(u"недел"))
        return QuickAddUnit::Week;
    if (word.startsWith(u"month") || word.startsWith(u"месяц"))
        return QuickAddUnit::Month;
    if (word.startsWith(u"year") || word.startsWith(u"год") || word.startsWith(u"лет"))
        return QuickAddUnit::Year;
    return std::nullopt;
}

QString QuickAddDateWords::recurrenceUnitName(QuickAddUnit unit)
{
    switch (unit) {
    case QuickAddUnit::Day:
        return QStringLiteral("daily");
    case QuickAddUnit::Week:
        return QStringLiteral("weekly");
    case QuickAddUnit::Month:
        return QStringLiteral("monthly");
    case QuickAddUnit::Year:
        return QStringLiteral("yearly");
    }
    // Reached only by a value outside the enumerators.
    return QStringLiteral("daily");
}

std::optional<QDate> QuickAddDateWords::singleTokenDate(const QString& word, QDate today)
{
    if (word == u"today" || word == u"сегодня")
        return today;
    if (word == u"tomorrow" || word == u"завтра")
        return today.addDays(1);
    if (word == u"послезавтра")
        return today.addDays(2);
    return std::nullopt;
}

std::optional<QDate> QuickAddDateWords::isoDate(const QString& word)
{
    // The length and both dashes are fixed first, so each part has a known place and stepping over
    // a dash needs no further check.
    if (word.size() != 10 || word.at(4) != u'-' || word.at(7) != u'-')
        return std::nullopt;
    qsizetype pos = 0;
    const auto year = readDigits(word, pos, 4, 4);
    ++pos;
    const auto month = readDigits(word, pos, 2, 2);
    ++pos;
    const auto day = readDigits(word, pos, 2, 2);
    if (!year || !month || !day)
        return std::nullopt;
    return dateFromParts(*year, *month, *day);
}

// Reads day, then month, then an optional year, parted by a dot or a slash. "5.3.25" is 5 March
// 2025, and "5.3" takes its year from resolveDayMonth.
std::optional<QDate> QuickAddDateWords::numericDate(const QString& word, QDate today)
{
    qsizetype pos = 0;
    const auto day = readDigits(word, pos, 1, 2);
    if (!day || !readDateSeparator(word, pos))
        return std::nullopt;
    const auto month = readDigits(word, pos, 1, 2);
    if (!month)
        return std::nullopt;
    std::optional<int> year;
    // A second separator makes the year compulsory, so "5.3." is refused.
    if (readDateSeparator(word, pos)) {
        year = readDigits(word, pos, 2, 4);
        if (!year)
            return std::nullopt;
    }
    // Leftover characters refuse the whole word, so a longer token that merely begins like a date
    // is not taken for one.
    if (pos != word.size())
        return std::nullopt;
    // Checked here because dateFromParts would carry a month 13 into the next year instead of
    // refusing it.
    if (*day < 1 || *day > 31 || *month < 1 || *month > 12)
        return std::nullopt;
    if (!year)
        return resolveDayMonth(today, *day, *month);
    return dateFromParts(*year > 99 ? *year : *year + 2000, *month, *day);
}

// Reads two words. A leading "next", "в", "во", "через" or "in" settles the form, and a second
// word that does not suit it gives none. Any other pair must be a day number and a month name,
// such as "5 марта".
std::optional<QDate> QuickAddDateWords::datePhrase(const QString& word, const QString& next, QDate today)
{
    if (word == u"next") {
        const auto day = englishWeekday(next);
        return day ? std::optional<QDate>(nextWeekday(today, *day)) : std::nullopt;
    }
    if (word == u"в" || word == u"во") {
        const auto day = russianWeekday(next);
        return day ? std::optional<QDate>(nextWeekday(today, *day)) : std::nullopt;
    }
    // Without a number the step is one unit: "через неделю" is seven days ahead.
    if (word == u"через" || word == u"in") {
        const auto step = unit(next);
        return step ? stepForward(today, *step, 1) : std::nullopt;
    }
    const auto day = count(word);
    const auto monthNumber = month(next);
    if (!day || *day > 31 || !monthNumber)
        return std::nullopt;
    return resolveDayMonth(today, *day, *monthNumber);
}

// The three-word form with its own count: "через 2 недели" adds 14 days.
std::optional<QDate> QuickAddDateWords::relativeDatePhrase(const QString& word, const QString& countWord,
                                                           const QString& unitWord, QDate today)
{
    if (word != u"через" && word != u"in")
        return std::nullopt;
    const auto steps = count(countWord);
    const auto step = unit(unitWord);
    if (!steps || !step)
        return std::nullopt;
    return stepForward(today, *step, *steps);
}

std::optional<QDate> QuickAddDateWords::weekdayBare(const QString& word, QDate today)
{
    const auto day = weekday(word);
    if (!day)
        return std::nullopt;
    return nextWeekday(today, *day);
}

QDate QuickAddDateWords::nextWeekday(QDate today, int weekday)
{
    // The result lies one to seven days ahead, never today. From a Wednesday (3), Friday is 5 - 3
    // = 2 days away, Monday is 1 - 3 + 7 = 5, and Wednesday itself is 7.
    int difference = weekday - today.dayOfWeek();
    if (difference <= 0)
        difference += 7;
    return today.addDays(difference);
}

std::optional<QTime> QuickAddDateWords::time(const QString& word)
{
    const qsizetype colon = word.indexOf(u':');
    // Allows one or two digits before the colon and exactly two after it, so "9:05" and "09:05"
    // pass while "9:5" does not.
    if (colon < 1 || colon > 2 || word.size() != colon + 3)
        return std::nullopt;
    qsizetype pos = 0;
    const auto hour = readDigits(word, pos, colon, colon);
    pos = colon + 1;
    const auto minute = readDigits(word, pos, 2, 2);
    if (!hour || !minute || *hour > 23 || *minute > 59)
        return std::nullopt;
    return QTime(*hour, *minute);
}

std::optional<QTime> QuickAddDateWords::timeOfDay(const QString& word)
{
    if (QuickAddTokens::isOneOf(word, {u"утром", u"morning"}))
        return QTime(9, 0);
    if (QuickAddTokens::isOneOf(word, {u"днём", u"днем", u"noon", u"afternoon"}))
        return QTime(13, 0);
    if (QuickAddTokens::isOneOf(word, {u"вечером", u"evening"}))
        return QTime(19, 0);
    if (QuickAddTokens::isOneOf(word, {u"ночью", u"night"}))
        return QTime(23, 0);
    return std::nullopt;
}

// Accepts a month outside 1 to 12 and carries it into the year, and counts the day on from the
// first of the month. Month 14 of 2025 is February 2026; day 31 of April is 1 May.
std::optional<QDate> QuickAddDateWords::dateFromParts(qint64 year, qint64 month, qint64 day)
{
    const qint64 monthsFromJanuary = month - 1;
    qint64 yearsCarried = monthsFromJanuary / 12;
    qint64 monthIndex = monthsFromJanuary % 12;
    // C++ division rounds toward zero, so a negative remainder is moved up by one year. Month 0
    // gives -1, which becomes index 11, December of the year before.
    if (monthIndex < 0) {
        monthIndex += 12;
        --yearsCarried;
    }
    const qint64 fullYear = year + yearsCarried;
    if (fullYear < 1 || fullYear > 9999)
        return std::nullopt;
    const QDate date = QDate(int(fullYear), int(monthIndex) + 1, 1).addDays(day - 1);
    if (!isWithinSupportedYears(date))
        return std::nullopt;
    return date;
}

QDateTime QuickAddDateWords::localDateTime(QDate date, QTime time)
{
    QDateTime result(date, time);
    // A local time skipped when clocks go forward can be invalid. It is then counted as time
    // elapsed since the day began: with 02:00 to 03:00 skipped, 02:30 becomes 03:30.
    if (!result.isValid())
        result = date.startOfDay().addSecs(time.msecsSinceStartOfDay() / 1000);
    return result;
}

} // namespace korvane
