/*
 * Draws the box of a sheet or dialog and turns left-button drags on a sheet into signals. A press
 * stores the starting height, moves emit dragMoved() with the distance below it, and the release
 * emits dragReleased() with that distance and the speed of the last move. The panel never moves
 * itself here; that is left to whoever receives the signals.
 */
#include "shared/widgets/modal_panel.h"

#include "shared/widgets/modal_layer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace korvane {

ModalPanel::ModalPanel(bool sheet, bool dragHandle, AppColorToken fill, QWidget* parent)
    : QWidget(parent)
    , m_sheet(sheet)
    , m_dragHandle(dragHandle)
    , m_fill(fill)
{
    setObjectName(sheet ? QStringLiteral("appSheet") : QStringLiteral("appDialog"));
    // Keeps clicks inside the box from travelling on to the parent widget.
    setAttribute(Qt::WA_NoMousePropagation);
}

void ModalPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = AppColors::color(m_fill);
    if (m_sheet) {
        // Top corners rounded 16, square at the bottom, no outline.
        const QRectF box = rect();
        QPainterPath path;
        path.setFillRule(Qt::WindingFill); // the two shapes overlap: union, not a hole
        path.addRoundedRect(box, 16, 16);
        path.addRect(box.adjusted(0, 16, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPath(path.simplified());
        if (m_dragHandle) {
            painter.setBrush(AppColors::borderMuted());
            const QRectF handle(width() / 2.0 - 20, 16, 40, 4);
            painter.drawRoundedRect(handle, 2, 2);
        }
        return;
    }
    painter.setPen(QPen(AppColors::border(), 1));
    painter.setBrush(fill);
    // The half-pixel inset puts the 1 px outline wholly inside the widget; radius 15.5 plus half
    // the pen gives an outer corner of 16.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 15.5, 15.5);
}

void ModalPanel::mousePressEvent(QMouseEvent* event)
{
    if (!m_sheet || !m_dragEnabled || event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    // Global, because local coordinates would shift if the panel moves under the cursor.
    m_pressY = event->globalPosition().y();
    m_lastY = m_pressY;
    m_velocity = 0;
    m_moveClock.start();
}

void ModalPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const double y = event->globalPosition().y();
    // At least 1 ms, so the division is defined; 12 px in 8 ms gives 1.5 px/ms.
    const qint64 elapsed = std::max<qint64>(1, m_moveClock.restart());
    m_velocity = (y - m_lastY) / double(elapsed);
    m_lastY = y;
    Q_EMIT dragMoved(std::max(0, int(y - m_pressY)));
}

void ModalPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    Q_EMIT dragReleased(std::max(0, int(event->globalPosition().y() - m_pressY)), m_velocity);
}

} // namespace korvane
