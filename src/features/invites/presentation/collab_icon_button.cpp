/*
 * Paints a compact icon button by hand: a rounded background chosen from the pressed and hover
 * state, with the icon centred on it. The setters store a value and schedule a repaint, and
 * paintEvent() combines those values with the live button state.
 */
#include "features/invites/presentation/collab_icon_button.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/focus_ring.h"

#include <QKeyEvent>
#include <QPainter>

namespace korvane {

CollabIconButton::CollabIconButton(AppIcon icon, const QString& tooltip, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setFixedSize(32, 32);
    // Makes Qt repaint on enter and leave; without it the underMouse() fill in paintEvent() could
    // go stale.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    FocusRing::attach(this);
}

void CollabIconButton::setIcon(AppIcon icon)
{
    m_icon = icon;
    update();
}

void CollabIconButton::setIconColor(std::optional<QColor> color)
{
    m_color = color;
    update();
}

void CollabIconButton::setIconSize(int size)
{
    m_iconSize = size;
    update();
}

void CollabIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = Qt::transparent;
    // Pressed comes before hover because a pressed button is usually under the mouse as well.
    if (isEnabled() && isDown())
        fill = AppColors::surfacePressed();
    else if (isEnabled() && underMouse())
        fill = AppColors::surfaceHover();
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    QColor color = m_color.value_or(AppColors::textSecondary());
    if (!isEnabled())
        color = withOpacity(m_color.value_or(AppColors::textMuted()), 0.55);
    const double side = m_iconSize;
    // An 18 icon in the 32 button starts at (32 - 18) / 2 = 7.
    paintAppIcon(painter, m_icon, QRectF((width() - side) / 2, (height() - side) / 2, side, side), color);
}

void CollabIconButton::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter click at once; other keys, Space among them, go to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace korvane
