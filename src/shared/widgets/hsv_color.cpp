/*
 * Converts between QColor and HsvColor, and makes changed copies that leave the original as it
 * was.
 */
#include "shared/widgets/hsv_color.h"

#include <cmath>

namespace korvane {

HsvColor HsvColor::fromColor(const QColor& color)
{
    const QColor hsv = color.toHsv();
    // QColor gives -1 as the hue of a grey, so the sign is tested before scaling to degrees; 0.5
    // becomes 180.
    const float hue = hsv.hsvHueF();
    // Greys have no hue; they start from red.
    return {hue < 0 ? 0.0 : hue * 360.0, hsv.hsvSaturationF(), hsv.valueF(), hsv.alphaF()};
}

QColor HsvColor::toColor() const
{
    return QColor::fromHsvF(float(hue / 360.0), float(saturation), float(value), float(alpha)).toRgb();
}

HsvColor HsvColor::withHue(double newHue) const
{
    HsvColor copy = *this;
    copy.hue = newHue;
    return copy;
}

HsvColor HsvColor::withSaturationValue(double newSaturation, double newValue) const
{
    HsvColor copy = *this;
    copy.saturation = newSaturation;
    copy.value = newValue;
    return copy;
}

} // namespace korvane
