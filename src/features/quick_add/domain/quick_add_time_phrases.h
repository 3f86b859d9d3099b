#pragma once

#include "features/quick_add/domain/quick_add_tokens.h"

#include <QDate>
#include <QDateTime>

#include <chrono>
#include <optional>

namespace korvane {

// A date-time read from the line and the number of tokens it used.
struct QuickAddDateTimePhrase
{
    QDateTime value;
    int tokenCount = 0;
};

// Which date a reminder offset counts back from; each falls back to the other date.
enum class QuickAddReminderTarget
{
    Auto,     // the due date, else the deadline
    Deadline, // the deadline, else the due date
    Due,      // the due date, else the deadline
};

struct QuickAddRelativeReminder
{
    std::chrono::minutes offset{0};
    QuickAddReminderTarget target = QuickAddReminderTarget::Auto;
    int tokenCount = 0; // counted from the first token after the reminder word
};

// The multi-word phrases after "через"/"in" (a count of hours or minutes),
// "до"/"by" (a deadline) and "напомни"/"remind" (an offset or a date and time).
class QuickAddTimePhrases
{
public:
    // `index` is the "через" or "in" token; the result is now plus the span.
    static std::optional<QuickAddDateTimePhrase> relativeTime(const QuickAddTokens& tokens, int index,
                                                              const QDateTime& now);
    // A date and/or a time starting at the token `start`.
    static std::optional<QuickAddDateTimePhrase> dateTime(const QuickAddTokens& tokens, int start,
                                                          const QDateTime& now);
    // "за 2 часа до дедлайна", "before 1 day", "за сутки" starting at `start`.
    static std::optional<QuickAddRelativeReminder> relativeReminder(const QuickAddTokens& tokens, int start);
};

} // namespace korvane
