#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace korvane {

class RecurrenceRule;

// Moves a recurring task's due date forward. Stateless: one constant instance serves
// everybody. All steps are calendar steps on the local date: the wall-clock time of
// the due date survives daylight-saving changes.
class RecurrenceEngine
{
public:
    // The rule to store for a task due on `dueDate`: a plain monthly or yearly rule
    // ("monthly", "yearly:2") is pinned to the due day ("monthly:1:31") so that a
    // clamped short month does not pull later months back. Other rules stay unchanged.
    std::optional<QString> anchorRule(const std::optional<QString>& rule, const std::optional<QDateTime>& dueDate) const;

    // The first occurrence strictly after `now` for a task due at `from`; at least one
    // step is always taken. Invalid input gives an invalid result.
    QDateTime nextDueDate(const QDateTime& from, const QString& rule, const QDateTime& now) const;
    QDateTime nextDueDate(const QDateTime& from, const RecurrenceRule& rule, const QDateTime& now) const;

private:
    static QDate step(const QDate& date, const RecurrenceRule& rule);
    static QDate skipWholePeriods(const QDate& date, const RecurrenceRule& rule, const QDate& today);
};

} // namespace korvane
