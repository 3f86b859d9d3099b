#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace korvane {

enum class RecurrenceUnit
{
    Daily,
    Weekly,
    Monthly,
    Yearly,
    Weekdays, // Monday to Friday; ignores the interval
};

// The text form of `tasks.recurrence_rule`: <unit>[:<interval>[:<anchor>]], e.g.
// "daily", "weekly:2", "weekly:1:mon,thu", "monthly:1:31". Reading is lenient: an
// unknown unit reads as daily, a missing or bad interval as 1, an anchor that does
// not fit the unit is ignored.
class RecurrenceRule
{
public:
    // A stored interval is capped so that a corrupt or hostile value ("daily:1000000000000")
    // cannot overflow date arithmetic; 1000 units is far beyond any real schedule.
    static constexpr int kMaxInterval = 1000;

    explicit RecurrenceRule(RecurrenceUnit unit, int interval = 1, std::optional<int> anchorDay = std::nullopt,
                            QList<int> weekdays = {});

    // Trims and lower-cases the text first.
    static RecurrenceRule parse(const QString& text);

    RecurrenceUnit unit() const { return m_unit; }
    // 1 … kMaxInterval.
    int interval() const { return m_interval; }
    // Monthly and yearly: the day of the month to come back to (1 … 31), when anchored.
    std::optional<int> anchorDay() const { return m_anchorDay; }
    // Weekly: the chosen weekday numbers (Monday = 1), ascending; empty steps whole weeks.
    const QList<int>& weekdays() const { return m_weekdays; }

    // The form the system writes: "daily", "daily:3", "weekdays", "weekly:1:mon,thu",
    // "monthly:1:15".
    QString toText() const;

    bool operator==(const RecurrenceRule&) const = default;

private:
    RecurrenceUnit m_unit;
    int m_interval;
    std::optional<int> m_anchorDay;
    QList<int> m_weekdays;
};

QString recurrenceUnitText(RecurrenceUnit unit);
// The unit a rule's first part names (already trimmed and in lower case); none for a
// word that is not one of the five.
std::optional<RecurrenceUnit> recurrenceUnitFromText(const QString& text);

} // namespace korvane
