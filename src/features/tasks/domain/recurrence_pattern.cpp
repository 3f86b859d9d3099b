/*
 * Converts between a rule's text and the pattern an editor changes, and words rules in Russian.
 * Parsing and writing both go through RecurrenceRule, which applies the limits on interval and
 * anchor. The label starts from the same parsed pattern, while normalizeRecurrenceRule works on
 * the raw parts and so keeps an unknown unit.
 */
#include "features/tasks/domain/recurrence_pattern.h"

#include "features/tasks/domain/recurrence_weekdays.h"

#include <QStringList>

namespace korvane {

namespace {

// Russian plural for a count after a number: "2 дня" but "5 дней" and "12 дней".
bool takesFewForm(int n)
{
    // The last two digits exclude the teens: 22 has d = 2 and h = 22 and passes, 112 has h = 12
    // and does not.
    const int d = n % 10;
    const int h = n % 100;
    return d >= 2 && d <= 4 && !(h >= 12 && h <= 14);
}

} // namespace

std::optional<RecurrencePattern> RecurrencePattern::parse(const std::optional<QString>& rule)
{
    // Read as the schedule reads it, so the picker shows what the task will do: an
    // unknown unit steps daily, so it shows as daily. The interval is kept for every
    // unit: "weekdays" does not use it, but a change of unit in the sheet carries it
    // over to the new unit.
    const std::optional<RecurrenceRule> read = RecurrenceRule::read(rule);
    if (!read)
        return std::nullopt;
    RecurrencePattern pattern;
    pattern.unit = read->unit();
    pattern.interval = read->interval();
    pattern.days = read->weekdays();
    pattern.anchorDay = read->anchorDay();
    return pattern;
}

QString RecurrencePattern::toRule() const
{
    // The fields are public and may hold any value, so the constructor clamps interval and anchor
    // again: interval 0 is written as 1. Days or an anchor left over from another unit are omitted
    // by toText.
    return RecurrenceRule(unit, interval, anchorDay, days).toText();
}

std::optional<QString> normalizeRecurrenceRule(const std::optional<QString>& rule)
{
    if (!rule)
        return std::nullopt;
    const QStringList parts = recurrenceRuleParts(*rule);
    if (parts.isEmpty())
        return std::nullopt;
    return parts.first();
}

QString shortWeekdayName(int weekday)
{
    static const QStringList names = {QStringLiteral("пн"), QStringLiteral("вт"), QStringLiteral("ср"),
                                      QStringLiteral("чт"), QStringLiteral("пт"), QStringLiteral("сб"),
                                      QStringLiteral("вс")};
    // value() gives an empty string for an index outside the list, so a weekday outside 1 … 7 has
    // no name instead of reading out of range.
    return names.value(weekday - 1);
}

QString recurrenceRuleLabel(const std::optional<QString>& rule)
{
    const auto pattern = RecurrencePattern::parse(rule);
    if (!pattern)
        return QStringLiteral("Без повтора");
    const int n = pattern->interval;
    // The switch handles n == 1 itself, so two plural forms are enough here.
    const auto every = [n](const char* few, const char* many) -> QString {
        return QStringLiteral("Каждые %1 ").arg(n) + QString::fromUtf8(takesFewForm(n) ? few : many);
    };
    switch (pattern->unit) {
    case RecurrenceUnit::Daily:
        return n == 1 ? QStringLiteral("Каждый день") : every("дня", "дней");
    case RecurrenceUnit::Weekly: {
        if (pattern->days.isEmpty())
            return n == 1 ? QStringLiteral("Каждую неделю") : every("недели", "недель");
        QStringList names;
        for (const int day : pattern->days)
            names << shortWeekdayName(day);
        // Days 1 and 4 with interval 2 give "По пн, чт, каждые 2 нед."; the abbreviation needs no
        // plural form.
        const QString days = QStringLiteral("По ") + names.join(QStringLiteral(", "));
        return n == 1 ? days : days + QStringLiteral(", каждые %1 нед.").arg(n);
    }
    case RecurrenceUnit::Monthly:
        return n == 1 ? QStringLiteral("Каждый месяц") : every("месяца", "месяцев");
    case RecurrenceUnit::Yearly:
        return n == 1 ? QStringLiteral("Каждый год") : every("года", "лет");
    case RecurrenceUnit::Weekdays:
        return QStringLiteral("По будням");
    }
    return QStringLiteral("Без повтора");
}

QString recurrenceIntervalUnitWord(std::optional<RecurrenceUnit> unit, int interval)
{
    if (!unit || *unit == RecurrenceUnit::Weekdays)
        return {};
    const int d = interval % 10;
    const int h = interval % 100;
    // The form is a column of the table below: 21 takes 0, 3 takes 1, and 11 takes 2 because h ==
    // 11 rules out the singular.
    const int form = d == 1 && h != 11 ? 0 : takesFewForm(interval) ? 1 : 2;
    static const char* words[4][3] = {
        {"день", "дня", "дней"},
        {"неделя", "недели", "недель"},
        {"месяц", "месяца", "месяцев"},
        {"год", "года", "лет"},
    };
    // Rows must match the table's order. Weekdays has already returned, so the last branch is left
    // to Yearly.
    const int row = *unit == RecurrenceUnit::Daily ? 0 : *unit == RecurrenceUnit::Weekly ? 1
        : *unit == RecurrenceUnit::Monthly                                                ? 2
                                                                                          : 3;
    return QString::fromUtf8(words[row][form]);
}

} // namespace korvane
