#pragma once

#include <QString>

namespace korvane {

// One piece of a shown comment: plain text, or a highlighted "@label".
struct MentionSpan
{
    QString text;
    bool isMention = false;

    bool operator==(const MentionSpan&) const = default;
};

} // namespace korvane
