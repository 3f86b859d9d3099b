#pragma once

#include "shared/widgets/hsv_picker_control.h"

#include <QImage>

namespace korvane {

// The picker's square: saturation grows to the right, value to the top.
class SaturationValueSquare : public HsvPickerControl
{
    Q_OBJECT

public:
    static constexpr double kAspect = 1.45;

    explicit SaturationValueSquare(QWidget* parent = nullptr);

    QPointF thumbCentre() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    HsvColor colorAt(const QPointF& point) const override;

private:
    const QImage& gradientImage();

    QImage m_gradient;
    double m_gradientHue = -1;
};

} // namespace korvane
