#pragma once

#include "features/tasks/domain/recurrence_rule.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// A recurrence rule as the editors read and write it: unit, interval (at least 1),
// weekdays for a weekly rule and, for a monthly or yearly rule, the day of the month
// it is anchored to. The anchor is carried through so that a rule anchored on the
// 31st passing through the picker does not drift to a shorter month's last day.
struct RecurrencePattern
{
    RecurrenceUnit unit = RecurrenceUnit::Daily;
    int interval = 1;
    QList<int> days{};                  // 1 (Monday) … 7, ascending; weekly only
    std::optional<int> anchorDay{};     // 1 … 31; monthly and yearly only

    // None for no rule or a blank one; otherwise the rule as the schedule reads it
    // (`RecurrenceRule::read`), an unknown unit as daily.
    static std::optional<RecurrencePattern> parse(const std::optional<QString>& rule);
    QString toRule() const;

    bool operator==(const RecurrencePattern&) const = default;
};

// The unit part of a rule, trimmed and in lower case; none for no rule or a blank one.
// An unknown unit is returned as it stands, so such a rule still counts as set.
std::optional<QString> normalizeRecurrenceRule(const std::optional<QString>& rule);

// The Russian wording of a rule ("Каждые 3 дня", "По пн, чт"); "Без повтора" for none.
QString recurrenceRuleLabel(const std::optional<QString>& rule);

// The word after the interval in the picker's stepper: 21 → "день", while the label
// of the same rule says "дней". Empty for no unit and for weekdays.
QString recurrenceIntervalUnitWord(std::optional<RecurrenceUnit> unit, int interval);

// "пн" … "вс" for 1 … 7.
QString shortWeekdayName(int weekday);

} // namespace korvane
