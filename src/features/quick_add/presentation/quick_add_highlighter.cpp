/*
 * Turns the word ranges that QuickAddHighlightRules finds in a line into text formats. Qt calls
 * highlightBlock for each changed block, and a theme change runs the same path over the whole
 * document. Colours are looked up during painting, so no colour is stored between passes.
 */
#include "features/quick_add/presentation/quick_add_highlighter.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_theme.h"

#include <QTextCharFormat>

namespace korvane {

QuickAddHighlighter::QuickAddHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document)
{
    // The formats hold colours, not tokens: a new theme paints the line again.
    connect(AppThemeNotifier::instance(), &AppThemeNotifier::themeChanged, this, &QSyntaxHighlighter::rehighlight);
}

QColor QuickAddHighlighter::colourOf(QuickAddHighlightKind kind)
{
    const QuickAddHighlightColour colour = QuickAddHighlightRules::colour(kind);
    switch (colour.role) {
    case QuickAddHighlightColourRole::Accent:
        return AppColors::accent();
    case QuickAddHighlightColourRole::Warning:
        return AppColors::warning();
    case QuickAddHighlightColourRole::Info:
        return AppColors::info();
    case QuickAddHighlightColourRole::Success:
        return AppColors::success();
    case QuickAddHighlightColourRole::Fixed:
        break;
    }
    // Reached for Fixed, whose colour comes from the rule and not the theme. fromRgba keeps the
    // alpha byte, which fromRgb would ignore.
    return QColor::fromRgba(colour.fixedArgb);
}

void QuickAddHighlighter::highlightBlock(const QString& text)
{
    for (const QuickAddHighlightRange& range : QuickAddHighlightRules::ranges(text)) {
        const QColor colour = colourOf(range.kind);
        // A copy, so that lowering its alpha leaves the text colour as it is.
        QColor background = colour;
        background.setAlphaF(QuickAddHighlightRules::kBackgroundAlpha);
        QTextCharFormat format;
        format.setForeground(colour);
        format.setBackground(background);
        format.setFontWeight(QuickAddHighlightRules::kFontWeight);
        // setFormat takes a length, while a range has an exclusive end: 5 to 11 paints 6
        // characters.
        setFormat(range.start, range.end - range.start, format);
    }
}

} // namespace korvane
