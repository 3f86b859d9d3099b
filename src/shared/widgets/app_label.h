#pragma once

#include "shared/theme/app_text_styles.h"

#include <QLabel>

namespace korvane {

// A label in one of the app's text styles. Its colour is a token, applied by the
// theme's style sheet, so it follows theme and accent changes by itself; its size
// follows the text scale the same way.
class AppLabel : public QLabel
{
    Q_OBJECT

public:
    AppLabel(const QString& text, const AppTextStyle& style, QWidget* parent = nullptr);

    void setTextStyle(const AppTextStyle& style);
    void setTone(AppColorToken token);
    AppColorToken tone() const { return m_tone; }

private:
    void followTextScale();

    AppColorToken m_tone = AppColorToken::TextPrimary;
    // The font's size at a text scale of 1, so repeated changes do not drift.
    double m_unscaledPixelSize = 0;
};

} // namespace korvane
