#pragma once

#include "shared/widgets/hsv_color.h"

#include <QWidget>

namespace korvane {

// The picker's rainbow track. A press or drag reports the colour with the hue under the
// pointer through colorPicked. The thumb may overhang the track's ends, so the widget
// keeps half a thumb of room on each side.
class HueSlider : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kMaxHue = 359.99;
    static constexpr int kThumbRoom = 10;

    explicit HueSlider(QWidget* parent = nullptr);

    void setColor(const HsvColor& color);
    QRectF trackRect() const;
    QPointF thumbCentre() const;
    QSize sizeHint() const override { return {320, 24}; }

Q_SIGNALS:
    void colorPicked(const HsvColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void pickAt(double x);

    HsvColor m_color;
};

} // namespace korvane
