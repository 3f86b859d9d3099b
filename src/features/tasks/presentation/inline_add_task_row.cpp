/*
 * Draws an add button through the task rows' delegate, which supplies both its size and its
 * painting.
 */
#include "features/tasks/presentation/inline_add_task_row.h"

#include "features/tasks/presentation/task_row_delegate.h"
#include "shared/theme/app_text_styles.h"

#include <QPainter>

namespace korvane {

InlineAddTaskRow::InlineAddTaskRow(QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("inlineAddRow"));
    setText(QStringLiteral("Добавить задачу"));
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
}

QSize InlineAddTaskRow::sizeHint() const
{
    // A 20-pixel line passes in a rect 8 + 20 + 8 + 12 = 48 high. The 12 added to the result is
    // the 6 pixels paintEvent leaves free above and below.
    return TaskRowDelegate::addButtonRect(QRect(0, 0, 400, 8 + std::max(18, AppTextStyles::button().lineHeightPx()) + 8 + 12))
        .size() + QSize(0, 12);
}

void InlineAddTaskRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TaskRowDelegate::paintAddButton(painter, QRect(0, 6, sizeHint().width(), height() - 12), underMouse());
}

void InlineAddTaskRow::enterEvent(QEnterEvent*)
{
    // The hover state is read while painting, so it shows after a repaint.
    update();
}

void InlineAddTaskRow::leaveEvent(QEvent*)
{
    update();
}

} // namespace korvane
