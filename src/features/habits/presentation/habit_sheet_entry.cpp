/*
 * Paints a sheet's choice by hand on top of QAbstractButton, which supplies the clicks, keyboard
 * handling and pressed state.
 */
#include "features/habits/presentation/habit_sheet_entry.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QPainter>

namespace korvane {

HabitSheetEntry::HabitSheetEntry(AppIcon icon, const QString& label, bool danger, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_danger(danger)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Hover repaints the button on enter and leave, which the underMouse() test in paintEvent
    // relies on.
    setAttribute(Qt::WA_Hover);
}

QSize HabitSheetEntry::sizeHint() const
{
    const QFontMetrics metrics(AppTextStyles::body().font);
    // Padding, icon, gap, label, padding: a label 100 wide asks for 164. The first three add up to
    // the 48 at which paintEvent starts the text.
    return {16 + 20 + 12 + metrics.horizontalAdvance(text()) + 16, 48};
}

void HabitSheetEntry::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || hasFocus() || isDown()) {
        painter.setPen(Qt::NoPen);
        // Pressed wins over hover and focus, which share one fill.
        painter.setBrush(isDown() ? AppColors::surfacePressed() : AppColors::surfaceHover());
        painter.drawRoundedRect(rect(), 8, 8);
    }
    const QColor colour = m_danger ? AppColors::danger() : AppColors::textPrimary();
    paintAppIcon(painter, m_icon, QRectF(16, height() / 2.0 - 10, 20, 20), m_danger ? colour : AppColors::textSecondary());
    painter.setFont(AppTextStyles::body().font);
    painter.setPen(colour);
    painter.drawText(rect().adjusted(48, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace korvane
