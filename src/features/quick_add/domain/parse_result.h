#pragma once

#include "features/tasks/domain/task_priority.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace korvane {

// What one quick-add line says about a new task. Dates are local date-times; a date
// typed without a time is local midnight.
struct ParseResult
{
    QString title{}; // never empty
    std::optional<QDateTime> dueDate{};
    std::optional<QTime> dueTime{}; // hours and minutes only
    std::optional<QDateTime> deadline{};
    std::optional<QDateTime> reminderAt{};
    std::optional<QString> recurrenceRule{};
    std::optional<QString> projectName{};
    std::optional<QString> sectionName{};
    std::optional<QString> assigneeQuery{};
    // A time was typed without a date, so the date defaulted to today or tomorrow.
    bool timeOnly = false;
    TaskPriority priority = TaskPriority::P4;
    // The line names the priority (p4 included), so it wins over the user's default.
    bool priorityNamed = false;
    QStringList labels{}; // without duplicates, in the order typed

    bool operator==(const ParseResult&) const = default;
};

} // namespace korvane
