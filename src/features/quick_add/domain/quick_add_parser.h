#pragma once

#include "features/quick_add/domain/parse_result.h"

#include <QDateTime>
#include <QString>

namespace korvane {

// Turns one typed line into the parts of a new task: title, dates, reminder,
// recurrence, project and section, labels, assignee and priority. Pure: the caller
// passes the current local time, and nothing is stored.
class QuickAddParser
{
public:
    // Throws UserFacingError("Название задачи пустое") for a blank line and for a
    // line with nothing left for the title.
    ParseResult parse(const QString& text, const QDateTime& now) const;
};

} // namespace korvane
