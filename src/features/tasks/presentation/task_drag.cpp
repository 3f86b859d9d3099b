/*
 * Carries a task through a drag as a typed payload and reads it back on the target's side. Both
 * ways of starting a drag attach the same data and allow only a move; they differ in the picture
 * under the pointer, which is either painted here from the title or supplied by the caller.
 */
#include "features/tasks/presentation/task_drag.h"

#include "features/tasks/presentation/task_glyph.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/detached_drag.h"

#include <QDrag>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace korvane {

namespace {

// A box at most 280 wide: a move icon and the title, with an accent edge and a shadow.
QPixmap dragFeedback(const TaskEntry& task, qreal dpr)
{
    const QFont font = AppTextStyles::bodySmall().font;
    const QFontMetrics metrics(font);
    const int shadow = 14;
    // Padding of 12 on both sides, a 16 icon and a gap of 8 leave the title at most 232 of the
    // 280; a longer one is elided when drawn.
    const int textWidth = std::min(280 - 24 - 16 - 8, metrics.horizontalAdvance(task.title));
    const QSize box(24 + 16 + 8 + textWidth, 16 + std::max(16, metrics.height()));
    // Sized in device pixels but painted in logical ones. A box of 280 by 36 needs 308 by 72 with
    // its shadow margins, so at a ratio of 2 the pixmap is 616 by 144.
    QPixmap pixmap((box + QSize(shadow * 2, shadow * 2 + 8)) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(shadow, shadow, box.width(), box.height());
    // Six faint layers, each one pixel larger than the last, add up to a soft edge. The widest
    // reaches 13 below the card, within the 22 kept free there.
    for (int i = 0; i < 6; ++i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, int(0.24 * 255 / 6)));
        painter.drawRoundedRect(card.translated(0, 8).adjusted(-i, -i, i, i), 8 + i, 8 + i);
    }
    painter.setBrush(AppColors::bgElevated());
    painter.setPen(QPen(AppColors::accent(), 1));
    // The half-pixel inset centres the one-pixel border on whole pixels, so it stays sharp.
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    paintTaskGlyph(painter, TaskGlyph::Folder, QRectF(card.left() + 12, card.center().y() - 8, 16, 16), AppColors::accent());
    painter.setFont(font);
    painter.setPen(AppColors::textPrimary());
    painter.drawText(QRectF(card.left() + 36, card.top(), textWidth + 1, card.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     metrics.elidedText(task.title, Qt::ElideRight, textWidth));
    return pixmap;
}

} // namespace

DraggedTask draggedTaskOf(const TaskEntry& task)
{
    DraggedTask dragged{task.id, task.title, task.projectId};
    dragged.dueDate = task.dueDate;
    return dragged;
}

QMimeData* taskMimeData(const TaskEntry& task)
{
    auto* data = new QMimeData;
    data->setData(taskDragMimeType(), encodeDraggedTask(draggedTaskOf(task)));
    // The plain title travels along for targets that know only text; draggedTaskIn() ignores it
    // and asks for the typed format.
    data->setText(task.title);
    return data;
}

std::optional<DraggedTask> draggedTaskIn(const QMimeData* data)
{
    if (!data || !data->hasFormat(taskDragMimeType()))
        return std::nullopt;
    return decodeDraggedTask(data->data(taskDragMimeType()));
}

Qt::DropAction runTaskDrag(QWidget* source, const TaskEntry& task)
{
    auto* drag = newDetachedDrag(source);
    drag->setMimeData(taskMimeData(task));
    const qreal dpr = source->devicePixelRatioF();
    drag->setPixmap(dragFeedback(task, dpr));
    // Skips the shadow margin of 14 and goes 12 into the card, so the pointer holds the card
    // itself near its corner.
    drag->setHotSpot(QPoint(14 + 12, 14 + 12));
    return runDetachedDrag(drag, Qt::MoveAction);
}

Qt::DropAction runTaskDrag(QWidget* source, const TaskEntry& task, const QPixmap& card, const QPoint& hotSpot)
{
    auto* drag = newDetachedDrag(source);
    drag->setMimeData(taskMimeData(task));
    drag->setPixmap(card);
    drag->setHotSpot(hotSpot);
    return runDetachedDrag(drag, Qt::MoveAction);
}

} // namespace korvane
