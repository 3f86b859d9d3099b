#pragma once

#include "features/quick_add/domain/quick_add_tokens.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// A recurrence rule read from the line and the number of tokens it used.
struct QuickAddRecurrence
{
    QString rule;
    int tokenCount = 0;
};

// How a quick-add line says that a task repeats ("каждые 2 недели", "по пн ср",
// "every weekday"), turned into the stored recurrence rule text.
class QuickAddRecurrencePhrases
{
public:
    // The phrase that starts at the free token `index`, if any.
    static std::optional<QuickAddRecurrence> tryParse(const QuickAddTokens& tokens, int index);
    // "weekly:1:" and the distinct days, Monday first.
    static QString weeklyRule(const QList<int>& weekdays);
    // The first day from today on that a weekly rule with days names; none for any
    // other rule.
    static std::optional<QDate> firstWeeklyOccurrence(const QString& rule, QDate today);
    // The first day from `from` on that the rule names: a weekday of a weekly rule
    // with days, Monday to Friday for "weekdays", `from` itself for any other rule.
    static QDate firstOccurrence(const QString& rule, QDate from);
};

} // namespace korvane
