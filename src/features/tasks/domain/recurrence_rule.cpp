/*
 * Reads and writes the text form of a recurrence rule. Parsing cuts the text into parts, settles
 * unit and interval, and only then interprets the third part, whose meaning depends on the unit.
 * Malformed parts fall back to defaults instead of failing. Writing goes the other way and leaves
 * out what the unit does not use.
 */
#include "features/tasks/domain/recurrence_rule.h"

#include "features/tasks/domain/recurrence_weekdays.h"

#include <QStringList>

#include <algorithm>

namespace korvane {

namespace {

constexpr int kLastPossibleDay = 31;

// Gives none for an empty text, for stray characters and for a number beyond 64 bits.
std::optional<qint64> parseInteger(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

// "daily:5000" gives 1000, while "daily:0" and "daily:x" give 1. A number too long for 64 bits
// does not parse, so it also gives 1 rather than the cap.
int intervalFrom(const QStringList& parts)
{
    const std::optional<qint64> value = parts.size() > 1 ? parseInteger(parts[1]) : std::nullopt;
    if (!value || *value < 1)
        return 1;
    // The minimum is taken in 64 bits, before the cast; casting first could turn a large value
    // into an unrelated int.
    return static_cast<int>(std::min<qint64>(*value, RecurrenceRule::kMaxInterval));
}

int clampedInterval(int interval)
{
    return std::clamp(interval, 1, RecurrenceRule::kMaxInterval);
}

} // namespace

// Clamping here holds rules built directly from an editor's values to the same ranges as parsed
// ones. The weekdays are stored as given, and an anchor or weekdays the unit ignores are still
// kept and still count in operator==.
RecurrenceRule::RecurrenceRule(RecurrenceUnit unit, int interval, std::optional<int> anchorDay, QList<int> weekdays)
    : m_unit(unit)
    , m_interval(clampedInterval(interval))
    , m_anchorDay(anchorDay ? std::optional<int>(std::clamp(*anchorDay, 1, kLastPossibleDay)) : std::nullopt)
    , m_weekdays(std::move(weekdays))
{
}

RecurrenceRule RecurrenceRule::parse(const QString& text)
{
    const QStringList parts = recurrenceRuleParts(text);
    // "daily" and anything unknown read as daily.
    const RecurrenceUnit unit = recurrenceUnitFromText(parts.value(0)).value_or(RecurrenceUnit::Daily);
    const int interval = intervalFrom(parts);
    if (parts.size() < 3)
        return RecurrenceRule(unit, interval);

    const QString anchor = parts[2];
    const std::optional<qint64> anchorNumber = parseInteger(anchor);
    switch (unit) {
    case RecurrenceUnit::Monthly:
    case RecurrenceUnit::Yearly:
        // "monthly:1:40" is anchored to day 31; "monthly:1:mon" has no number here and stays
        // unanchored.
        if (anchorNumber) {
            // Every month has days 1 … 28 and none beyond 31, so clamping here changes nothing.
            const int day = static_cast<int>(std::clamp<qint64>(*anchorNumber, 1, kLastPossibleDay));
            return RecurrenceRule(unit, interval, day);
        }
        return RecurrenceRule(unit, interval);
    case RecurrenceUnit::Weekly:
        // A numeric third part on a weekly rule means nothing: whole weeks.
        if (anchorNumber)
            return RecurrenceRule(unit, interval);
        // Unknown names are skipped, so "weekly:2:xx" ends with an empty list and steps whole
        // weeks like "weekly:2".
        return RecurrenceRule(unit, interval, std::nullopt, parseRecurrenceWeekdays(anchor));
    case RecurrenceUnit::Daily:
    case RecurrenceUnit::Weekdays:
        break;
    }
    return RecurrenceRule(unit, interval);
}

std::optional<RecurrenceRule> RecurrenceRule::read(const std::optional<QString>& text)
{
    // Blank text must be caught before parse, which would read it as a daily rule.
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return parse(*text);
}

QString RecurrenceRule::toText() const
{
    const QString unit = recurrenceUnitText(m_unit);
    const QString interval = QString::number(m_interval);
    if (m_unit == RecurrenceUnit::Weekdays)
        return unit;
    // Parts are read by position, so the interval is written even when it is 1 if a third part
    // follows: "weekly:1:mon".
    if (m_unit == RecurrenceUnit::Weekly && !m_weekdays.isEmpty())
        return unit + QLatin1Char(':') + interval + QLatin1Char(':') + formatRecurrenceWeekdays(m_weekdays);
    const bool anchored = m_anchorDay && (m_unit == RecurrenceUnit::Monthly || m_unit == RecurrenceUnit::Yearly);
    if (anchored)
        return unit + QLatin1Char(':') + interval + QLatin1Char(':') + QString::number(*m_anchorDay);
    if (m_interval == 1)
        return unit;
    return unit + QLatin1Char(':') + interval;
}

QStringList recurrenceRuleParts(const QString& text)
{
    const QString whole = text.trimmed().toLower();
    // Splitting an empty string would yield one empty part, and callers test for an empty list to
    // recognise a blank rule.
    if (whole.isEmpty())
        return {};
    QStringList parts = whole.split(QLatin1Char(':'));
    for (QString& part : parts)
        part = part.trimmed();
    return parts;
}

QString recurrenceUnitText(RecurrenceUnit unit)
{
    switch (unit) {
    case RecurrenceUnit::Daily:
        return QStringLiteral("daily");
    case RecurrenceUnit::Weekly:
        return QStringLiteral("weekly");
    case RecurrenceUnit::Monthly:
        return QStringLiteral("monthly");
    case RecurrenceUnit::Yearly:
        return QStringLiteral("yearly");
    case RecurrenceUnit::Weekdays:
        return QStringLiteral("weekdays");
    }
    return QStringLiteral("daily");
}

std::optional<RecurrenceUnit> recurrenceUnitFromText(const QString& text)
{
    // Comparing with recurrenceUnitText keeps the spellings in one place. A new unit must be added
    // to this list too, or its own text would read as unknown.
    for (const RecurrenceUnit unit : {RecurrenceUnit::Daily, RecurrenceUnit::Weekly, RecurrenceUnit::Monthly,
                                      RecurrenceUnit::Yearly, RecurrenceUnit::Weekdays}) {
        if (text == recurrenceUnitText(unit))
            return unit;
    }
    return std::nullopt;
}

} // namespace korvane
