/*
 * Builds the application's style sheet as one string by filling the current theme colours into
 * rule templates for labels, inputs, check boxes, scroll bars and popups. The colours are written
 * in as text, so the string is a snapshot: after a palette or accent change it must be built and
 * applied again. Some rules select on dynamic properties such as tone, dense, field and error; Qt
 * matches those when it polishes a widget, so a property changed later needs a re-polish to show.
 */
#include "shared/theme/app_style_sheet.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/check_mark_image.h"

#include <QStringList>

namespace korvane {

namespace {

// Opaque colours become #rrggbb. The rest keep their alpha with three decimals: 0.45 is written as
// 0.450, with a point in every locale because QString::number ignores the locale.
QString css(const QColor& color)
{
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}

// A token added to the enum must be added here as well, or labels with that tone get no colour
// rule.
constexpr AppColorToken kAllTokens[] = {
    AppColorToken::Bg, AppColorToken::BgElevated, AppColorToken::Sidebar, AppColorToken::SidebarHover,
    AppColorToken::Surface, AppColorToken::SurfaceHover, AppColorToken::SurfacePressed, AppColorToken::Border,
    AppColorToken::BorderMuted, AppColorToken::TextPrimary, AppColorToken::TextSecondary,
    AppColorToken::TextMuted, AppColorToken::Accent, AppColorToken::AccentHover, AppColorToken::AccentMuted,
    AppColorToken::Danger, AppColorToken::Success, AppColorToken::Warning, AppColorToken::Info,
};

QString toneRules()
{
    QStringList rules;
    // On the dark palette the danger token yields QLabel[tone="danger"] { color: #f0635e; }.
    for (AppColorToken token : kAllTokens)
        rules << QStringLiteral("QLabel[tone=\"%1\"] { color: %2; }").arg(AppColors::tokenName(token), css(AppColors::color(token)));
    return rules.join(QLatin1Char('\n'));
}

// Between rules of equal weight the later one wins: the error border stands after the focus
// border, so a field marked as an error keeps its danger edge while focused. The colours go into
// one arg() call, and their order there must match %1 to %8.
QString inputRules()
{
    // Borders are 1 px, so the padding is one less than the 16 × 12 content padding.
    return QStringLiteral(R"(
QLineEdit, QTextEdit, QPlainTextEdit {
    background: %1; color: %2; border: 1px solid %3; border-radius: 12px;
    padding: 11px 15px; selection-background-color: %4; selection-color: #ffffff;
}
QLineEdit[dense="true"] { padding: 7px 11px; }
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border-color: %4; }
QLineEdit[error="true"], QTextEdit[error="true"], QPlainTextEdit[error="true"] { border-color: %5; }
QLineEdit:disabled { color: %6; }
QComboBox, QPushButton[field="true"] {
    background: %1; color: %2; border: 1px solid %3; border-radius: 12px;
    padding: 9px 15px; text-align: left;
}
QComboBox { padding-right: 32px; }
QComboBox:hover, QPushButton[field="true"]:hover { border-color: %7; }
QComboBox:focus, QPushButton[field="true"]:focus { border-color: %4; }
QComboBox::drop-down { border: none; width: 28px; }
QComboBox QAbstractItemView { background: %1; color: %2; border: 1px solid %3; selection-background-color: %8; selection-color: %2; padding: 4px; }
)")
        .arg(css(AppColors::bgElevated()), css(AppColors::textPrimary()), css(AppColors::borderMuted()),
             css(AppColors::accent()), css(AppColors::danger()), css(withOpacity(AppColors::textMuted(), 0.45)),
             css(AppColors::border()), css(AppColors::surfaceHover()));
}

// The rule for checked and disabled names two states, so it outweighs the plain checked rule and
// the accent fill gives way to the faded text colour.
QString checkBoxRules()
{
    // The native box is drawn in the window colour darkened, which all but vanishes on
    // the dark theme: an empty box gets a visible edge, a ticked one the accent fill
    // with a white mark, in both themes alike.
    return QStringLiteral(R"(
QCheckBox::indicator { width: 14px; height: 14px; border-radius: 3px; }
QCheckBox::indicator:unchecked { border: 1px solid %1; background: %2; }
QCheckBox::indicator:unchecked:hover { border-color: %3; }
QCheckBox::indicator:checked { border: 1px solid %3; background: %3; image: url(%4); }
QCheckBox::indicator:checked:hover { border-color: %5; background: %5; }
QCheckBox::indicator:disabled { border-color: %6; }
QCheckBox::indicator:checked:disabled { background: %6; }
)")
        .arg(css(AppColors::textMuted()), css(AppColors::bgElevated()), css(AppColors::accent()),
             checkMarkImagePath(), css(AppColors::accentHover()), css(withOpacity(AppColors::textMuted(), 0.45)));
}

// Zero-sized add-line and sub-line parts remove the arrow buttons, and transparent pages leave
// only the handle visible. The 32 px minimum keeps the handle large enough to grab in very long
// content.
QString scrollBarRules()
{
    return QStringLiteral(R"(
QScrollArea { background: transparent; border: none; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 32px; }
QScrollBar::handle:horizontal { background: %1; border-radius: 3px; min-width: 32px; }
QScrollBar::handle:hover { background: %2; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
)")
        .arg(css(AppColors::border()), css(AppColors::textMuted()));
}

// A selected item changes only its background and a disabled one only its text colour, so both
// rules can apply to one item without conflict.
QString popupRules()
{
    return QStringLiteral(R"(
QToolTip { background: %1; color: %2; border: 1px solid %3; border-radius: 6px; padding: 4px 8px; }
QMenu { background: %1; color: %2; border: 1px solid %3; padding: 6px; }
QMenu::item { padding: 7px 14px; border-radius: 6px; }
QMenu::item:selected { background: %4; }
QMenu::item:disabled { color: %5; }
QMenu::separator { height: 1px; background: %6; margin: 4px 6px; }
)")
        .arg(css(AppColors::bgElevated()), css(AppColors::textPrimary()), css(AppColors::border()),
             css(AppColors::surfaceHover()), css(withOpacity(AppColors::textMuted(), 0.45)),
             css(AppColors::borderMuted()));
}

} // namespace

QString buildAppStyleSheet()
{
    return toneRules() + inputRules() + checkBoxRules() + scrollBarRules() + popupRules();
}

} // namespace korvane
