#pragma once

#include "features/tasks/presentation/task_glyph.h"

#include <QAbstractButton>
#include <QColor>

namespace korvane {

// The calendar's small text buttons ("Задача", "Мероприятие", "Добавить
// мероприятие"): an icon, 6 px, the caption-sized label, 8 px of side padding,
// 32 high, a soft fill on hover.
class CalendarCreateButton : public QAbstractButton
{
    Q_OBJECT

public:
    CalendarCreateButton(TaskGlyph glyph, int glyphSize, const QString& text, QColor color, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TaskGlyph m_glyph;
    int m_glyphSize;
    QColor m_color;
    bool m_hovered = false;
};

} // namespace korvane
