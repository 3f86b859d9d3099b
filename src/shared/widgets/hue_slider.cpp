#include "shared/widgets/hue_slider.h"

#include "shared/widgets/picker_thumb.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace korvane {

HueSlider::HueSlider(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("hueSlider"));
    setFixedHeight(24);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void HueSlider::setColor(const HsvColor& color)
{
    m_color = color;
    update();
}

QRectF HueSlider::trackRect() const
{
    return QRectF(kThumbRoom, 3, std::max(1, width() - 2 * kThumbRoom), 18);
}

QPointF HueSlider::thumbCentre() const
{
    const QRectF track = trackRect();
    return {track.left() + m_color.hue / 360.0 * track.width(), track.center().y()};
}

void HueSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    QLinearGradient rainbow(track.topLeft(), track.topRight());
    const QRgb stops[] = {0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF, 0xFF0000FF, 0xFFFF00FF, 0xFFFF0000};
    for (int i = 0; i < 7; ++i)
        rainbow.setColorAt(i / 6.0, QColor::fromRgba(stops[i]));
    painter.setPen(Qt::NoPen);
    painter.setBrush(rainbow);
    painter.drawRoundedRect(track, 9, 9);
    paintPickerThumb(painter, thumbCentre(), HsvColor {m_color.hue, 1, 1, 1}.toColor());
}

void HueSlider::pickAt(double x)
{
    const QRectF track = trackRect();
    const double fraction = std::clamp((x - track.left()) / track.width(), 0.0, 1.0);
    Q_EMIT colorPicked(m_color.withHue(std::clamp(fraction * 360.0, 0.0, kMaxHue)));
}

void HueSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pickAt(event->position().x());
}

void HueSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        pickAt(event->position().x());
}

} // namespace korvane
