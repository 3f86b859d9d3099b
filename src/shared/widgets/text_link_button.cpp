/*
 * A flat push button whose look comes from a style sheet that restyle() builds, once at
 * construction and again on each theme change.
 */
#include "shared/widgets/text_link_button.h"

#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

namespace korvane {

TextLinkButton::TextLinkButton(const QString& text, AppColorToken tone, QWidget* parent)
    : QPushButton(text, parent)
    , m_tone(tone)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFont(AppTextStyles::button().font);
    connect(AppThemeNotifier::instance(), &AppThemeNotifier::themeChanged, this, &TextLinkButton::restyle);
    restyle();
}

void TextLinkButton::restyle()
{
    // Colours are written into the sheet as plain text, so a new theme shows up only when the
    // sheet is rebuilt; m_tone keeps the token for that.
    setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 8px 4px; "
                                 "border-radius: 8px; } QPushButton:hover { background: %2; } "
                                 "QPushButton:focus { background: %2; }")
                      .arg(AppColors::color(m_tone).name(), AppColors::surfaceHover().name()));
}

} // namespace korvane
