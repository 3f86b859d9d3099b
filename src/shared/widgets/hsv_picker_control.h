#pragma once

#include "shared/widgets/hsv_color.h"

#include <QWidget>

namespace korvane {

// Base of the colour picker's square and slider: shows a given colour and, on a press
// or drag, reports the colour under the pointer through colorPicked. It keeps no
// choice of its own; the dialog sets the colour back.
class HsvPickerControl : public QWidget
{
    Q_OBJECT

public:
    explicit HsvPickerControl(QWidget* parent = nullptr);

    void setColor(const HsvColor& color);
    const HsvColor& color() const { return m_color; }

Q_SIGNALS:
    void colorPicked(const HsvColor& color);

protected:
    // The colour for a pointer at `point`, clamped to the control.
    virtual HsvColor colorAt(const QPointF& point) const = 0;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    HsvColor m_color;
};

} // namespace korvane
