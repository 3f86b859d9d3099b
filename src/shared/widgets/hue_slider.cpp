/*
 * Maps a hue to a place on a horizontal rainbow track and back. Painting and picking share
 * trackRect, so the thumb lands where the pointer chose once setColor has brought the colour back.
 */
#include "shared/widgets/hue_slider.h"

#include "shared/widgets/picker_thumb.h"

#include <QLinearGradient>
#include <QPainter>

namespace korvane {

HueSlider::HueSlider(QWidget* parent)
    : HsvPickerControl(parent)
{
    setObjectName(QStringLiteral("hueSlider"));
    setFixedHeight(24);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QRectF HueSlider::trackRect() const
{
    // At least 1 wide, since colorAt divides by this width. A slider 320 wide has its track from
    // 10 to 310.
    return QRectF(kThumbRoom, 3, std::max(1, width() - 2 * kThumbRoom), 18);
}

QPointF HueSlider::thumbCentre() const
{
    const QRectF track = trackRect();
    return {track.left() + color().hue / 360.0 * track.width(), track.center().y()};
}

void HueSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    QLinearGradient rainbow(track.topLeft(), track.topRight());
    // Red stands at both ends because hue is a circle; neighbouring stops are 60 degrees apart.
    const QRgb stops[] = {0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF, 0xFF0000FF, 0xFFFF00FF, 0xFFFF0000};
    for (int i = 0; i < 7; ++i)
        rainbow.setColorAt(i / 6.0, QColor::fromRgba(stops[i]));
    painter.setPen(Qt::NoPen);
    painter.setBrush(rainbow);
    painter.drawRoundedRect(track, 9, 9);
    paintPickerThumb(painter, thumbCentre(), HsvColor {color().hue, 1, 1, 1}.toColor());
}

HsvColor HueSlider::colorAt(const QPointF& point) const
{
    const QRectF track = trackRect();
    const double fraction = std::clamp((point.x() - track.left()) / track.width(), 0.0, 1.0);
    // The right end stops just short of 360, which is the same red as 0 and outside HsvColor's
    // range.
    return color().withHue(std::clamp(fraction * 360.0, 0.0, kMaxHue));
}

} // namespace korvane
