/*
 * Paints a switch and turns clicks into requests without changing its own state. A click, by mouse
 * or key, emits toggleRequested() with the opposite value. The picture changes only when setOn()
 * is called, and setOn() emits nothing, so an owner can call it from its handler without a loop.
 */
#include "shared/widgets/settings_toggle.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/focus_ring.h"

#include <QKeyEvent>
#include <QPainter>

namespace korvane {

SettingsToggle::SettingsToggle(QWidget* parent)
    : QAbstractButton(parent)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::attach(this, 12);
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT toggleRequested(!m_on); });
}

void SettingsToggle::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    setAccessibleDescription(on ? QStringLiteral("включено") : QStringLiteral("выключено"));
    update();
}

void SettingsToggle::keyPressEvent(QKeyEvent* event)
{
    // The base class handles Space; Return and Enter go through click(), so they follow the same
    // path and do nothing on a disabled button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SettingsToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    const double radius = track.height() / 2;
    const QColor fill = m_on ? AppColors::accent() : AppColors::surfacePressed();
    painter.setPen(m_on ? Qt::NoPen : QPen(AppColors::border(), 1));
    painter.setBrush(isEnabled() ? fill : withOpacity(fill, 0.45));
    painter.drawRoundedRect(track, radius, radius);
    const double knob = track.height() - 6;
    // At 40 by 24 the track is 38 by 18 and the knob 12 wide, 3 from the track's edge: x is 24
    // when on and 4 when off.
    const double x = m_on ? track.right() - 3 - knob : track.left() + 3;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_on ? QColor(Qt::white) : AppColors::textSecondary());
    painter.drawEllipse(QRectF(x, track.top() + 3, knob, knob));
}

} // namespace korvane
