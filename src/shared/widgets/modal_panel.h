#pragma once

#include "shared/theme/app_colors.h"

#include <QElapsedTimer>
#include <QWidget>

namespace korvane {

// The box of a sheet or dialog: its fill, rounded corners and (for sheets) the drag
// handle. Reports vertical drags for the sheet to follow.
class ModalPanel : public QWidget
{
    Q_OBJECT

public:
    ModalPanel(bool sheet, bool dragHandle, AppColorToken fill, QWidget* parent);

    void setDragEnabled(bool enabled) { m_dragEnabled = enabled; }

Q_SIGNALS:
    void dragMoved(int offset);
    void dragReleased(int offset, double velocityPxPerMs);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_sheet;
    bool m_dragHandle;
    AppColorToken m_fill;
    bool m_dragEnabled = true;
    bool m_dragging = false;
    double m_pressY = 0;
    double m_lastY = 0;
    double m_velocity = 0;
    QElapsedTimer m_moveClock;
};

} // namespace korvane
