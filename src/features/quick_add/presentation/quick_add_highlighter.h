#pragma once

#include "features/quick_add/domain/quick_add_highlight_rules.h"

#include <QColor>
#include <QSyntaxHighlighter>

namespace korvane {

// Paints the recognised quick-add words of a text document as the user types: each
// kind in its colour at weight 600 on the same colour, faint. Attach it to the
// document of any text edit that holds a quick-add line. A change of theme or accent
// repaints the words in the new colours.
class QuickAddHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit QuickAddHighlighter(QTextDocument* document);

    // The colour a kind is painted in, from the theme in force.
    static QColor colourOf(QuickAddHighlightKind kind);

protected:
    void highlightBlock(const QString& text) override;
};

} // namespace korvane
