/*
 * Shows text in one of the app's styles, taking the size from the font and the colour from the
 * style sheet through the "tone" property. A theme notification leads to followTextScale(), which
 * resizes the font.
 */
#include "shared/widgets/app_label.h"

#include "shared/theme/app_theme.h"

#include <QStyle>

#include <algorithm>

namespace korvane {

AppLabel::AppLabel(const QString& text, const AppTextStyle& style, QWidget* parent)
    : QLabel(text, parent)
{
    setTextStyle(style);
    connect(AppThemeNotifier::instance(), &AppThemeNotifier::themeChanged, this, &AppLabel::followTextScale);
}

void AppLabel::setTextStyle(const AppTextStyle& style)
{
    setFont(style.font);
    // Undoes the current scale: 15 px at scale 1.25 is kept as 12, which gives 18 px at scale 1.5.
    m_unscaledPixelSize = style.font.pixelSize() / AppTextStyles::textScale();
    setTone(style.colorToken);
}

void AppLabel::setTone(AppColorToken token)
{
    m_tone = token;
    setProperty("tone", AppColors::tokenName(token));
    // Qt does not re-evaluate property selectors when a dynamic property changes; polishing again
    // applies the new tone.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void AppLabel::followTextScale()
{
    const int pixelSize = std::max(1, qRound(m_unscaledPixelSize * AppTextStyles::textScale()));
    if (m_unscaledPixelSize <= 0 || pixelSize == font().pixelSize())
        return;
    QFont scaled = font();
    scaled.setPixelSize(pixelSize);
    setFont(scaled);
}

} // namespace korvane
