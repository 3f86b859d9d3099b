/*
 * Paints a rounded, outlined panel behind a vertical layout that holds its content. Colours are
 * looked up on each paint rather than stored.
 */
#include "shared/widgets/app_surface.h"

#include <QPainter>
#include <QVBoxLayout>

namespace korvane {

AppSurface::AppSurface(QWidget* parent, QMargins padding, double radius, std::optional<AppColorToken> fill)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_radius(radius)
    , m_fill(fill)
{
    m_layout->setContentsMargins(padding);
    m_layout->setSpacing(0);
}

void AppSurface::addContent(QWidget* child)
{
    m_layout->addWidget(child);
}

QColor AppSurface::fillColor() const
{
    return AppColors::color(m_fill.value_or(AppColorToken::Surface));
}

void AppSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.setBrush(fillColor());
    // A 1 px pen is centred on its path, so the half-pixel inset keeps the outline inside the
    // widget. The radius shrinks equally: 12 becomes 11.5, leaving the outer edge at 12.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius - 0.5, m_radius - 0.5);
}

} // namespace korvane
