#include "shared/widgets/app_icon_button.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/focus_ring.h"

#include <QKeyEvent>
#include <QPainter>

namespace korvane {

AppIconButton::AppIconButton(AppIcon icon, const QString& tooltip, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setFixedSize(36, 36);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    FocusRing::attach(this);
}

QColor AppIconButton::fillColor() const
{
    if (!isEnabled())
        return Qt::transparent;
    if (isDown())
        return AppColors::surfacePressed();
    return underMouse() ? AppColors::surfaceHover() : QColor(Qt::transparent);
}

QColor AppIconButton::iconColor() const
{
    return isEnabled() ? AppColors::textSecondary() : withOpacity(AppColors::textMuted(), 0.45);
}

void AppIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    paintAppIcon(painter, m_icon, QRectF(8, 8, 20, 20), iconColor());
}

void AppIconButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace korvane
