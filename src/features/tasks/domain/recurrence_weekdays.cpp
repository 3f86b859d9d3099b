/*
 * Converts between comma-separated weekday codes and weekday numbers; both directions walk the
 * week from Monday, which gives ordered output without duplicates whatever the input order.
 */
#include "features/tasks/domain/recurrence_weekdays.h"

#include <QStringList>

#include <array>

namespace korvane {

namespace {

// Index + 1 is the weekday number.
constexpr std::array<const char*, 7> kWeekdayCodes { "mon", "tue", "wed", "thu", "fri", "sat", "sun" };

int weekdayNumberOf(const QString& code)
{
    for (size_t i = 0; i < kWeekdayCodes.size(); ++i) {
        if (code == QLatin1String(kWeekdayCodes[i]))
            return static_cast<int>(i) + 1;
    }
    // Weekday numbers start at 1, which leaves 0 free to mean an unknown code.
    return 0;
}

} // namespace

QList<int> parseRecurrenceWeekdays(const QString& text)
{
    // One flag per day absorbs repeats: "thu,mon,mon" sets slots 3 and 0, read out below as 1, 4.
    std::array<bool, 7> named {};
    for (const QString& item : text.split(QLatin1Char(','))) {
        const int number = weekdayNumberOf(item.trimmed().toLower());
        if (number > 0)
            named[number - 1] = true;
    }
    QList<int> numbers;
    for (int i = 0; i < 7; ++i) {
        if (named[i])
            numbers.append(i + 1);
    }
    return numbers;
}

QString formatRecurrenceWeekdays(const QList<int>& numbers)
{
    QStringList codes;
    for (int number = 1; number <= 7; ++number) {
        if (numbers.contains(number))
            codes.append(QLatin1String(kWeekdayCodes[number - 1]));
    }
    return codes.join(QLatin1Char(','));
}

} // namespace korvane
