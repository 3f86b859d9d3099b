/*
 * Shared ground for the quick-add tests: fixed local dates, readable failure output and a table
 * runner. expectParses sends each typed line through parseLine and compares the whole ParseResult,
 * and the PrintTo overloads let GoogleTest spell out both sides when they differ.
 */
#pragma once

#include "features/quick_add/domain/parse_result.h"
#include "features/quick_add/domain/quick_add_parser.h"
#include "support/qt_printers.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace korvane {

// Has to be declared before the ParseResult printer, which calls it by its plain name.
// Argument-dependent lookup would not search korvane for an optional of a Qt type.
inline void PrintTo(const std::optional<QDateTime>& value, std::ostream* os)
{
    *os << (value ? value->toString(Qt::ISODate).toStdString() : std::string("none"));
}

inline void PrintTo(const ParseResult& result, std::ostream* os)
{
    // The quotes tell an empty string from an absent one, which prints as none.
    const auto text = [](const std::optional<QString>& value) {
        return value ? '"' + value->toStdString() + '"' : std::string("none");
    };
    *os << "{title \"" << result.title.toStdString() << "\", due ";
    PrintTo(result.dueDate, os);
    *os << ", dueTime " << (result.dueTime ? result.dueTime->toString(QStringLiteral("HH:mm")).toStdString() : "none")
        << ", deadline ";
    PrintTo(result.deadline, os);
    *os << ", reminder ";
    PrintTo(result.reminderAt, os);
    *os << ", rule " << text(result.recurrenceRule) << ", project " << text(result.projectName) << ", section "
        << text(result.sectionName) << ", assignee " << text(result.assigneeQuery) << ", timeOnly "
        << result.timeOnly << ", priority P" << taskPriorityValue(result.priority) << (result.priorityNamed ? " named" : "")
        << ", labels ["
        << result.labels.join(QStringLiteral(", ")).toStdString() << "]}";
}

namespace quick_add_test {

// Local (Europe/Berlin, pinned by the test main) date-time.
inline QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Wednesday 12 March 2025, 14:00: the "now" of most tables.
inline QDateTime wednesdayAfternoon()
{
    return at(2025, 3, 12, 14, 0);
}

struct ParseCase
{
    const char* line;
    ParseResult expected;
};

inline ParseResult parseLine(const char* line, const QDateTime& now)
{
    // A new parser for each line, so nothing carries over from one row to the next.
    return QuickAddParser().parse(QString::fromUtf8(line), now);
}

inline void expectParses(const QDateTime& now, const std::vector<ParseCase>& cases)
{
    for (const ParseCase& c : cases) {
        // Adds the typed line to any failure message, as the rows share one EXPECT_EQ. That check
        // doesn't stop the loop, so the later rows still run.
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parseLine(c.line, now), c.expected);
    }
}

} // namespace quick_add_test
} // namespace korvane
