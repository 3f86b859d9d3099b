/*
 * Paints two custom buttons: a wide row with icon, label and trailing text, and a small square
 * holding a glyph or a priority dot. Setters store the look and ask for a repaint or a new size;
 * the paint handlers combine that state with the hover flag kept by the enter and leave handlers.
 */
#include "features/tasks/presentation/task_action_row.h"

#include "features/tasks/presentation/task_card_painter.h"
#include "shared/theme/app_text_styles.h"

#include <QPainter>

namespace korvane {

TaskActionRow::TaskActionRow(TaskGlyph glyph, const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TaskActionRow::sizeHint() const
{
    // With the default icon and height, a 100 px label and a 40 px trailing text give 16 + 22 + 12
    // + 100 + 16 + 40 + 16 = 222 by 48.
    const QFontMetrics metrics(AppTextStyles::body().font);
    return QSize(16 + m_iconSize + 12 + metrics.horizontalAdvance(text()) + 16 + metrics.horizontalAdvance(m_trailing) + 16,
                 m_height);
}

void TaskActionRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A press wins over hover. QAbstractButton repaints itself when its down state changes, while
    // hover needs the update() calls below.
    if (m_hovered || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? AppColors::surfacePressed() : AppColors::surfaceHover());
        painter.drawRoundedRect(rect(), 8, 8);
    }
    const QColor iconColor = m_iconColor.value_or(AppColors::textSecondary());
    // The default icon sits (48 - 22) / 2 = 13 px from the top.
    paintTaskGlyph(painter, m_glyph, QRectF(12, (height() - m_iconSize) / 2.0, m_iconSize, m_iconSize), iconColor);
    painter.setFont(AppTextStyles::body().font);
    painter.setPen(m_labelColor.value_or(AppColors::textPrimary()));
    // Label and trailing text share this box, one aligned to each side; with the default icon it
    // starts at 46.
    const QRect textBox(12 + m_iconSize + 12, 0, width() - (12 + m_iconSize + 12) - 12, height());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, text());
    if (!m_trailing.isEmpty()) {
        painter.setFont(AppTextStyles::caption().font);
        painter.setPen(AppColors::textMuted());
        painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignRight, m_trailing);
    }
}

void TaskActionRow::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void TaskActionRow::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

TaskSquareButton::TaskSquareButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(32, 32);
}

void TaskSquareButton::setGlyph(TaskGlyph glyph, const QColor& color)
{
    m_glyph = glyph;
    m_color = color;
    update();
}

void TaskSquareButton::setPriorityDot(int priorityValue, bool selected)
{
    // An empty glyph is what makes paintEvent draw the dot.
    m_glyph.reset();
    m_priority = priorityValue;
    m_selected = selected;
    update();
}

void TaskSquareButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(m_hovered ? AppColors::surfaceHover() : QColor(Qt::transparent));
    if (m_selected)
        painter.setPen(QPen(AppColors::accent(), 1.5));
    else
        painter.setPen(QPen(AppColors::borderMuted(), 1));
    // The inset of 0.75 is half the thicker pen, so the selected outline stays inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
    if (m_glyph)
        paintTaskGlyph(painter, *m_glyph, QRectF(8, 8, 16, 16), m_color);
    else
        TaskCardPainter::paintPriorityIndicator(painter, QRectF(12, 12, 8, 8), m_priority);
}

void TaskSquareButton::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void TaskSquareButton::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

} // namespace korvane
