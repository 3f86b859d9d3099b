/*
 * Shows the saturations and values of the current hue and turns a point on the square into a
 * colour. The gradient is kept as an image, so moving the thumb within one hue only redraws that
 * image with the thumb on top. thumbCentre() and colorAt() are inverse mappings and have to change
 * together.
 */
#include "shared/widgets/saturation_value_square.h"

#include "shared/widgets/picker_thumb.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace korvane {

SaturationValueSquare::SaturationValueSquare(QWidget* parent)
    : HsvPickerControl(parent)
{
    setObjectName(QStringLiteral("saturationValueSquare"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setCursor(Qt::CrossCursor);
}

int SaturationValueSquare::heightForWidth(int width) const
{
    // A width of 300 gives 300 / 1.45, rounded to 207.
    return int(std::round(width / kAspect));
}

QSize SaturationValueSquare::sizeHint() const
{
    return {300, heightForWidth(300)};
}

QPointF SaturationValueSquare::thumbCentre() const
{
    return {color().saturation * width(), (1 - color().value) * height()};
}

const QImage& SaturationValueSquare::gradientImage()
{
    const qreal ratio = devicePixelRatioF();
    // The cache is compared in device pixels, so a move to a screen with another scale repaints it
    // too.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // Only a new hue or size needs the layers painted again.
    if (m_gradientHue == color().hue && m_gradient.size() == pixels)
        return m_gradient;
    m_gradient = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter below works in widget coordinates while filling every device
    // pixel.
    m_gradient.setDevicePixelRatio(ratio);
    m_gradient.fill(Qt::transparent);
    QPainter painter(&m_gradient);
    const QRectF box(QPointF(0, 0), QSizeF(size()));
    QLinearGradient across(box.topLeft(), box.topRight());
    across.setColorAt(0, Qt::white);
    across.setColorAt(1, HsvColor {color().hue, 1, 1, 1}.toColor());
    painter.fillRect(box, across);
    // Black laid over the hue layer with opacity 1 - value scales each channel by the value: at
    // the middle of a pure red square (255, 128, 128) becomes about (128, 64, 64), which is
    // saturation 0.5 and value 0.5.
    QLinearGradient down(box.topLeft(), box.bottomLeft());
    down.setColorAt(0, QColor(0, 0, 0, 0));
    down.setColorAt(1, QColor(0, 0, 0, 255));
    painter.fillRect(box, down);
    m_gradientHue = color().hue;
    return m_gradient;
}

void SaturationValueSquare::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 12, 12);
    painter.setClipPath(clip);
    painter.drawImage(QPointF(0, 0), gradientImage());
    paintPickerThumb(painter, thumbCentre(), color().toColor());
}

HsvColor SaturationValueSquare::colorAt(const QPointF& point) const
{
    // A point outside the square takes the nearest edge's colour, and the lower bound of 1 avoids
    // dividing by zero before the widget has a size.
    const double saturation = std::clamp(point.x() / std::max(1, width()), 0.0, 1.0);
    const double value = 1 - std::clamp(point.y() / std::max(1, height()), 0.0, 1.0);
    return color().withSaturationValue(saturation, value);
}

} // namespace korvane
