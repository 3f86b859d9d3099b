#include "features/filters/domain/filter_evaluator.h"

#include <QDateTime>

namespace korvane {

namespace {

// An invalid date-time has no day; it is neither today nor before it.
std::optional<QDate> localDay(const std::optional<QDateTime>& value)
{
    if (!value || !value->isValid())
        return std::nullopt;
    return value->toLocalTime().date();
}

bool isOnDay(const std::optional<QDateTime>& value, const QDate& day)
{
    const std::optional<QDate> local = localDay(value);
    return local && *local == day;
}

// Compares calendar dates, so a task due earlier today, even at a past time, is not overdue.
bool isBeforeDay(const std::optional<QDateTime>& value, const QDate& day)
{
    const std::optional<QDate> local = localDay(value);
    return local && *local < day;
}

// Names are compared whole after the locale-independent Unicode lower-case mapping;
// no trimming and no accent folding ("ё" stays apart from "е"). Compared code point
// by code point, with no lower-cased copies: a filtered list compares thousands of
// names. Only U+0130 lower-cases to two code points; a name holding it takes the
// whole-string route.
bool equalIgnoringCase(QStringView a, QStringView b)
{
    constexpr char16_t kDottedCapitalI = 0x0130;
    if (a.contains(QChar(kDottedCapitalI)) || b.contains(QChar(kDottedCapitalI)))
        return a.toString().toLower() == b.toString().toLower();
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t ca = a.at(i++).unicode();
        char32_t cb = b.at(j++).unicode();
        if (QChar::isHighSurrogate(ca) && i < a.size() && a.at(i).isLowSurrogate())
            ca = QChar::surrogateToUcs4(char16_t(ca), a.at(i++).unicode());
        if (QChar::isHighSurrogate(cb) && j < b.size() && b.at(j).isLowSurrogate())
            cb = QChar::surrogateToUcs4(char16_t(cb), b.at(j++).unicode());
        if (ca != cb && QChar::toLower(ca) != QChar::toLower(cb))
            return false;
    }
    return i == a.size() && j == b.size();
}

bool hasNameIgnoringCase(const QStringList& names, const QString& wanted)
{
    for (const QString& name : names) {
        if (equalIgnoringCase(name, wanted))
            return true;
    }
    return false;
}

} // namespace

bool FilterEvaluator::matches(const FilterQuery& query, const TaskEntry& task, const std::optional<QString>& currentUserId,
                              const QStringList& labelNames, const std::optional<QString>& projectName,
                              const QDate& today) const
{
    if (query.completed && task.isCompleted != *query.completed)
        return false;
    // Read back the way every stored priority is, so a stray value filters as the P4 it shows as.
    if (query.priority && taskPriorityFromValue(task.priority) != *query.priority)
        return false;
    if (query.today && !isOnDay(task.dueDate, today))
        return false;
    if (query.overdue && !isBeforeDay(task.dueDate, today))
        return false;
    if (query.noDate && task.dueDate)
        return false;
    if (query.deadlineToday && !isOnDay(task.deadline, today))
        return false;
    if (query.deadlineOverdue && !isBeforeDay(task.deadline, today))
        return false;
    if (query.assignedToMe && (!currentUserId || currentUserId != task.assigneeUserId))
        return false;
    if (query.project && (!projectName || !equalIgnoringCase(*projectName, *query.project)))
        return false;
    if (query.label && !hasNameIgnoringCase(labelNames, *query.label))
        return false;
    return true;
}

} // namespace korvane
