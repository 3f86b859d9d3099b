/*
 * Draws a fixed-size square icon button by hand: enter and leave events keep a hover flag, and
 * painting turns that flag, the pressed state and keyboard focus into a rounded background under
 * the icon.
 */
#include "features/command_palette/presentation/command_icon_button.h"

#include "shared/theme/app_colors.h"

#include <QPainter>

namespace korvane {

CommandIconButton::CommandIconButton(AppIcon icon, const QString& tooltip, QWidget* parent, int size)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_size(size)
{
    setToolTip(tooltip);
    // The button shows no text, so the tooltip also serves as the name a screen reader announces.
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(size, size);
}

void CommandIconButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CommandIconButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CommandIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Focus shows only after the keyboard moved it, not after a click or at start.
    const bool keyboardFocus = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    if (m_hovered || isDown() || keyboardFocus) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? AppColors::surfacePressed() : AppColors::surfaceHover());
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    // The icon takes 56% of the side and is centred: a 32 px button gets a 17.92 px icon, 7.04 px
    // in from each edge.
    const double icon = m_size * 0.56;
    paintAppIcon(painter, m_icon, QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon),
                     AppColors::textSecondary());
}

} // namespace korvane
