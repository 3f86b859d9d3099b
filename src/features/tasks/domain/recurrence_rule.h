#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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
// "daily", "weekly:2", "weekly:1:mon,thu", "monthly:1:31". Reading is lenient: blanks
// around the text and around each part do not count, an unknown unit reads as daily,
// a missing or bad interval as 1, an anchor that does not fit the unit is ignored.
// This is the one reading of the stored text: the schedule, the picker, the labels and
// the quick-add form all go through it, so they never disagree about a rule.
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
    // None for no text or a blank one (the task does not recur); otherwise as `parse`.
    static std::optional<RecurrenceRule> read(const std::optional<QString>& text);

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

// A rule text cut as every reader cuts it: the whole text trimmed and lower-cased,
// split at ":", each part trimmed. Empty for a blank text.
QStringList recurrenceRuleParts(const QString& text);

QString recurrenceUnitText(RecurrenceUnit unit);
// The unit a rule's first part names (already trimmed and in lower case); none for a
// word that is not one of the five.
std::optional<RecurrenceUnit> recurrenceUnitFromText(const QString& text);

} // namespace korvane
