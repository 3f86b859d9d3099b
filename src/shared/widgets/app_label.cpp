#include "shared/widgets/app_label.h"

#include <QStyle>

namespace korvane {

AppLabel::AppLabel(const QString& text, const AppTextStyle& style, QWidget* parent)
    : QLabel(text, parent)
{
    setTextStyle(style);
}

void AppLabel::setTextStyle(const AppTextStyle& style)
{
    setFont(style.font);
    setTone(style.colorToken);
}

void AppLabel::setTone(AppColorToken token)
{
    m_tone = token;
    setProperty("tone", AppColors::tokenName(token));
    style()->unpolish(this);
    style()->polish(this);
    update();
}

} // namespace korvane
