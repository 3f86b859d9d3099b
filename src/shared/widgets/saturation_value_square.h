#pragma once

#include "shared/widgets/hsv_color.h"

#include <QImage>
#include <QWidget>

namespace korvane {

// The picker's square: saturation grows to the right, value to the top. A press or
// drag reports the colour under the pointer (clamped to the square) through
// colorPicked; the square itself keeps no choice of its own.
class SaturationValueSquare : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kAspect = 1.45;

    explicit SaturationValueSquare(QWidget* parent = nullptr);

    void setColor(const HsvColor& color);
    QPointF thumbCentre() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void colorPicked(const HsvColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void pickAt(const QPointF& point);
    const QImage& gradientImage();

    HsvColor m_color;
    QImage m_gradient;
    double m_gradientHue = -1;
};

} // namespace korvane
