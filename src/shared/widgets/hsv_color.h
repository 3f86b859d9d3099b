#pragma once

#include <QColor>

namespace korvane {

// A colour as hue (degrees, 0 to below 360), saturation, value and alpha (0..1), kept
// as real numbers so dragging does not drift through rounding.
struct HsvColor
{
    double hue = 0;
    double saturation = 0;
    double value = 0;
    double alpha = 1;

    static HsvColor fromColor(const QColor& color);
    QColor toColor() const;
    HsvColor withHue(double newHue) const;
    HsvColor withSaturationValue(double newSaturation, double newValue) const;

    bool operator==(const HsvColor&) const = default;
};

} // namespace korvane
