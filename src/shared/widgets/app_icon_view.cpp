#include "shared/widgets/app_icon_view.h"

#include <QPainter>

namespace korvane {

AppIconView::AppIconView(AppIcon icon, int size, AppColorToken color, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_token(color)
{
    setFixedSize(size, size);
}

AppIconView::AppIconView(AppIcon icon, int size, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_fixed(color)
{
    setFixedSize(size, size);
}

QColor AppIconView::color() const
{
    return m_token ? AppColors::color(*m_token) : m_fixed;
}

void AppIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintAppIcon(painter, m_icon, QRectF(rect()), color());
}

} // namespace korvane
