#pragma once

#include "shared/widgets/hsv_picker_control.h"

namespace korvane {

// The picker's rainbow track of hues. The thumb may overhang the track's ends, so the
// widget keeps half a thumb of room on each side.
class HueSlider : public HsvPickerControl
{
    Q_OBJECT

public:
    static constexpr double kMaxHue = 359.99;
    static constexpr int kThumbRoom = 10;

    explicit HueSlider(QWidget* parent = nullptr);

    QRectF trackRect() const;
    QPointF thumbCentre() const;
    QSize sizeHint() const override { return {320, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    HsvColor colorAt(const QPointF& point) const override;
};

} // namespace korvane
