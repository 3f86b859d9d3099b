#pragma once

#include <QString>

#include <vector>

namespace korvane {

enum class QuickAddHighlightKind
{
    Date,
    Priority,
    Project,
    Section,
    Label,
    Assignee,
    Recurrence,
};

// A painted stretch of the text: [start, end) in UTF-16 offsets.
struct QuickAddHighlightRange
{
    int start = 0;
    int end = 0;
    QuickAddHighlightKind kind = QuickAddHighlightKind::Date;

    bool operator==(const QuickAddHighlightRange&) const = default;
};

// The theme colour a kind is painted in; Fixed kinds carry their own ARGB value.
enum class QuickAddHighlightColourRole
{
    Accent,
    Warning,
    Info,
    Success,
    Fixed,
};

struct QuickAddHighlightColour
{
    QuickAddHighlightColourRole role = QuickAddHighlightColourRole::Fixed;
    quint32 fixedArgb = 0;

    bool operator==(const QuickAddHighlightColour&) const = default;
};

// Which words of a quick-add line to paint while the user types. The rules are
// regular expressions of their own that approximate the grammar of QuickAddParser;
// what is really recognised is the parser's business.
class QuickAddHighlightRules
{
public:
    // Painted words are drawn in the kind's colour at full weight 600 on the same
    // colour at this opacity.
    static constexpr double kBackgroundAlpha = 0.2;
    static constexpr int kFontWeight = 600;

    // The painted ranges, sorted by start and never overlapping. An earlier rule wins
    // over a later one, and within one rule an earlier match wins.
    static std::vector<QuickAddHighlightRange> ranges(const QString& text);
    static QuickAddHighlightColour colour(QuickAddHighlightKind kind);
};

} // namespace korvane
