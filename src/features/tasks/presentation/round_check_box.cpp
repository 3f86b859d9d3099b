/*
 * Paints a checkable round button through the task rows' own checkbox painter and keeps its
 * accessible name in step with the checked state.
 */
#include "features/tasks/presentation/round_check_box.h"

#include "features/tasks/presentation/task_card_painter.h"

#include <QPainter>

namespace korvane {

namespace {

// The rows' painter draws the circle 2.75 inside the box it is given.
constexpr qreal kPainterInset = 2.75;

} // namespace

RoundCheckBox::RoundCheckBox(int diameter, QWidget* parent)
    : QAbstractButton(parent)
    , m_diameter(diameter)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // The extra 10 leaves 5 on each side of the circle; sizeHint and the offset in paintEvent rely
    // on the same numbers.
    setFixedSize(diameter + 10, diameter + 10);
    setAccessibleName(spokenLabel(false));
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) { setAccessibleName(spokenLabel(checked)); });
}

QString RoundCheckBox::spokenLabel(bool checked)
{
    return checked ? QStringLiteral("Задача выполнена") : QStringLiteral("Отметить выполненной");
}

void RoundCheckBox::setPriority(int priorityValue)
{
    m_priority = priorityValue;
    update();
}

QSize RoundCheckBox::sizeHint() const
{
    return {m_diameter + 10, m_diameter + 10};
}

void RoundCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF circle(5, 5, m_diameter, m_diameter);
    // Growing the box by the inset cancels the painter's own: a diameter of 20 gives a box of
    // 25.5, and the circle inside it is 20 again.
    TaskCardPainter::paintCheckbox(painter, circle.adjusted(-kPainterInset, -kPainterInset, kPainterInset, kPainterInset),
                                   isChecked(), underMouse() && isEnabled(), m_priority);
}

} // namespace korvane
