/*
 * Turns left-button presses and drags into colorPicked signals, with the subclass's colorAt
 * mapping the pointer to a colour.
 */
#include "shared/widgets/hsv_picker_control.h"

#include <QMouseEvent>

namespace korvane {

HsvPickerControl::HsvPickerControl(QWidget* parent)
    : QWidget(parent)
{
}

void HsvPickerControl::setColor(const HsvColor& color)
{
    m_color = color;
    update();
}

void HsvPickerControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT colorPicked(colorAt(event->position()));
}

void HsvPickerControl::mouseMoveEvent(QMouseEvent* event)
{
    // A move has no button of its own, so the held buttons are tested.
    if (event->buttons() & Qt::LeftButton)
        Q_EMIT colorPicked(colorAt(event->position()));
}

} // namespace korvane
