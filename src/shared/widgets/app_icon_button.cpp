/*
 * Paints a fixed-size, icon-only button whose colours are worked out afresh at each paint from the
 * enabled, pressed and hover state. Setters just store a value and ask for a repaint, so several
 * changes in a row cost little.
 */
#include "shared/widgets/app_icon_button.h"

#include "shared/widgets/focus_ring.h"

#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace korvane {

// The icon takes 56 % of the side, rounded: a side of 36 gives 20.16, so 20.
AppIconButton::AppIconButton(AppIcon icon, const QString& tooltip, QWidget* parent, int side)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_side(side)
    , m_iconSize(int(std::lround(side * 0.56)))
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setFixedSize(side, side);
    // Qt then repaints on enter and leave, which the hover fill and hover tone depend on.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    FocusRing::attach(this);
}

void AppIconButton::setIcon(AppIcon icon)
{
    m_icon = icon;
    update();
}

void AppIconButton::setTone(AppColorToken tone)
{
    m_tone = tone;
    update();
}

void AppIconButton::setHoverTone(AppColorToken tone)
{
    m_hoverTone = tone;
    update();
}

void AppIconButton::setIconSize(int size)
{
    m_iconSize = size;
    update();
}

void AppIconButton::setRound(bool round)
{
    m_round = round;
    update();
}

// The order matters: disabled beats pressed, and pressed beats hover, since a pressed button is
// usually under the mouse too.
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
    if (!isEnabled())
        return withOpacity(AppColors::textMuted(), 0.45);
    return AppColors::color(m_hoverTone && underMouse() ? *m_hoverTone : m_tone);
}

void AppIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    if (m_round)
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    else
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    const double side = m_iconSize;
    paintAppIcon(painter, m_icon, QRectF((width() - side) / 2, (height() - side) / 2, side, side), iconColor());
}

void AppIconButton::keyPressEvent(QKeyEvent* event)
{
    // QAbstractButton clicks on Space by itself; Return and Enter are added here. Returning early
    // leaves the event accepted, so a parent doesn't act on the same key.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace korvane
