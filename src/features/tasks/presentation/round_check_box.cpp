#include "features/tasks/presentation/round_check_box.h"

#include "features/tasks/presentation/task_editor_icon.h"

#include <QPainter>

namespace korvane {

RoundCheckBox::RoundCheckBox(int diameter, QWidget* parent)
    : QAbstractButton(parent)
    , m_diameter(diameter)
    , m_ring(AppColors::accent())
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(diameter + 10, diameter + 10);
}

void RoundCheckBox::setRingColour(const QColor& colour)
{
    m_ring = colour;
    update();
}

QSize RoundCheckBox::sizeHint() const
{
    return {m_diameter + 10, m_diameter + 10};
}

void RoundCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(5, 5, m_diameter, m_diameter);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_ring);
        painter.drawEllipse(circle);
        paintEditorIcon(painter, EditorIcon::Check, circle.adjusted(2, 2, -2, -2), Qt::white);
        return;
    }
    QColor ring = m_ring;
    ring.setAlphaF(underMouse() ? 1.0 : 0.7);
    painter.setPen(QPen(ring, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
}

} // namespace korvane
