/*
 * Paints the headers of a project's sections, handles clicks on them, and runs the drags that
 * reorder sections or drop tasks into them. The rectangle helpers are shared by painting, hints
 * and hit tests, so what is drawn and what reacts stay in step. A section drag starts in
 * dragSection() and carries the section id as mime data; enter(), move() and drop() recognise it,
 * or a task, by its format. What a drop or click changes is left to m_handlers, and a missing
 * handler turns its feature off.
 */
#include "features/tasks/presentation/task_list_sections.h"

#include "features/navigation/domain/task_drag_payload.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon.h"
#include "shared/widgets/detached_drag.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>

namespace korvane {

namespace {

const QString kSectionMime = QStringLiteral("application/x-korvane-section");

QRectF iconBox(const QRect& target)
{
    return QRectF(target.center().x() - 8, target.center().y() - 8, 16, 16);
}

} // namespace

TaskListSections::TaskListSections(TaskListView& view)
    : m_view(view)
{
}

// The null rectangle of a header that can't be dragged contains no point, so callers can hit-test
// it without asking about draggable first.
QRect TaskListSections::handleRect(const QRect& row, const TaskListRow& header)
{
    const bool draggable = header.section() && header.section()->draggable;
    return draggable ? QRect(row.left(), row.top(), kHandleWidth, row.height()) : QRect();
}

// Takes the handle's place at the left edge when there is no handle, and sits right after it
// otherwise.
QRect TaskListSections::chevronRect(const QRect& row, const TaskListRow& header)
{
    const int left = row.left() + (handleRect(row, header).isNull() ? 0 : kHandleWidth);
    return QRect(left, row.top(), kChevronWidth, row.height());
}

QRect TaskListSections::menuRect(const QRect& row)
{
    // QRect::right() is the last pixel inside, hence the + 1: a row 300 wide starting at 0 has
    // right() 299, and the menu starts at 300 - kMenuWidth.
    return QRect(row.right() - kMenuWidth + 1, row.top(), kMenuWidth, row.height());
}

// The areas are tried from left to right, and the rest of the header, title included, gives an
// empty hint.
QString TaskListSections::headerHint(const QRect& row, const TaskListRow& header, const QPoint& pos)
{
    if (header.kind != TaskListRow::Kind::Header || !header.section())
        return {};
    if (handleRect(row, header).contains(pos))
        return QStringLiteral("Перетащить раздел");
    if (chevronRect(row, header).contains(pos))
        return collapseHint(header);
    if (header.section()->hasMenu && menuRect(row).contains(pos))
        return QStringLiteral("Действия раздела");
    return {};
}

QString TaskListSections::collapseHint(const TaskListRow& header)
{
    if (!header.section())
        return {};
    return header.section()->collapsed ? QStringLiteral("Развернуть раздел") : QStringLiteral("Свернуть раздел");
}

// Needs a header with a section, which is dereferenced unchecked. The drop frame is painted first
// so that the icons and text lie over it.
void TaskListSections::paint(QPainter& painter, const QRect& rect, const TaskListRow& header, bool dropTarget)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (dropTarget) {
        QPainterPath frame;
        frame.addRoundedRect(QRectF(rect).adjusted(1, 2, -1, -2), 8, 8);
        painter.fillPath(frame, withOpacity(AppColors::accent(), 0.12));
        painter.setPen(QPen(AppColors::accent(), 1.5));
        painter.drawPath(frame);
    }
    const TaskListSection& section = *header.section();
    const QRect handle = handleRect(rect, header);
    if (!handle.isNull())
        paintAppIcon(painter, AppIcon::DragHandle, iconBox(handle), AppColors::textMuted());
    const QRect chevron = chevronRect(rect, header);
    paintAppIcon(painter, section.collapsed ? AppIcon::ChevronRight : AppIcon::ChevronDown, iconBox(chevron),
                 AppColors::textMuted());
    AppTextStyle title = AppTextStyles::body();
    title.font.setWeight(QFont::Bold);
    const QFontMetrics titleMetrics(title.font);
    const QFont caption = AppTextStyles::caption().font;
    const QString count = QString::number(header.count.value_or(0));
    const int countWidth = QFontMetrics(caption).horizontalAdvance(count);
    const int left = chevron.right() + 4;
    const int right = (section.hasMenu ? menuRect(rect).left() : rect.right()) - 8;
    // Room is kept for the count and an 8 px gap before the title is cut: with left 60, right 300
    // and a count 14 wide, the title gets 218. In a very narrow row it shrinks to 0 and not below.
    const int titleWidth = std::max(0, right - left - countWidth - 8);
    const QString shown = titleMetrics.elidedText(header.title, Qt::ElideRight, titleWidth);
    painter.setFont(title.font);
    painter.setPen(AppColors::textPrimary());
    painter.drawText(QRect(left, rect.top(), titleWidth, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter.setFont(caption);
    painter.setPen(AppColors::textMuted());
    // Placed by the width of the text as shown, so the count follows a short title closely instead
    // of standing at the right edge.
    painter.drawText(QRect(left + titleMetrics.horizontalAdvance(shown) + 8, rect.top(), countWidth + 2, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, count);
    if (section.hasMenu)
        paintAppIcon(painter, AppIcon::MoreVertical, iconBox(menuRect(rect)), AppColors::textMuted());
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.drawLine(QPointF(rect.left(), rect.bottom() + 0.5), QPointF(rect.right(), rect.bottom() + 0.5));
    painter.restore();
}

// The menu area is tested first; everywhere else but the handle toggles the section, so the title
// works like the chevron. The header must have a section, and pos is in viewport coordinates.
void TaskListSections::click(const TaskListRow& header, const QRect& rect, const QPoint& pos)
{
    if (header.section()->hasMenu && menuRect(rect).contains(pos)) {
        if (m_handlers.openMenu)
            m_handlers.openMenu(header, m_view.viewport()->mapToGlobal(pos));
    } else if (!handleRect(rect, header).contains(pos) && m_handlers.toggleCollapsed) {
        m_handlers.toggleCollapsed(header);
    }
}

bool TaskListSections::grabsHandle(const QRect& rect, const TaskListRow& header, const QPoint& pos)
{
    // The id is required because dragSection() puts it into the payload; the header of the tasks
    // without a section therefore can't be grabbed.
    return header.section() && header.section()->sectionId && handleRect(rect, header).contains(pos);
}

void TaskListSections::dragSection(int row)
{
    const TaskListRow header = m_view.listModel().rowAt(row);
    auto* mime = new QMimeData;
    mime->setData(kSectionMime, header.section()->sectionId->toUtf8());
    auto* drag = newDetachedDrag(&m_view);
    drag->setMimeData(mime);
    // The drag turns its own event loop until the drop, which may rebuild the list.
    QPointer<TaskListView> self(&m_view);
    runDetachedDrag(drag, Qt::MoveAction);
    // setDropRow() uses the view, so it is skipped if the view was destroyed during the drag.
    if (self)
        setDropRow(-1);
}

// Takes any number, including the -1 that stands for no row. Group headers without a section don't
// count.
bool TaskListSections::isSectionHeader(int row) const
{
    if (row < 0 || row >= m_view.listModel().rowCount())
        return false;
    const TaskListRow& candidate = m_view.listModel().rowAt(row);
    return candidate.kind == TaskListRow::Kind::Header && candidate.section();
}

int TaskListSections::headerRowAt(const QPoint& pos) const
{
    const QModelIndex index = m_view.indexAt(pos);
    return index.isValid() && isSectionHeader(index.row()) ? index.row() : -1;
}

// Asks the handler with the dragged task's id and the header's row; a payload that can't be
// decoded is refused. The row must be -1 or a valid one.
bool TaskListSections::acceptsTaskAt(const QMimeData* mime, int row) const
{
    if (row < 0 || !m_handlers.acceptsTask || !mime->hasFormat(taskDragMimeType()))
        return false;
    const std::optional<DraggedTask> task = decodeDraggedTask(mime->data(taskDragMimeType()));
    return task && m_handlers.acceptsTask(task->id, m_view.listModel().rowAt(row));
}

// Returning early on an unchanged row spares a repaint on each drag move within one header. A
// change repaints the whole viewport, which covers both the old and the new target.
void TaskListSections::setDropRow(int row)
{
    if (row == m_dropRow)
        return;
    m_dropRow = row;
    m_view.viewport()->update();
}

// Looks only at the payload's format and the handlers; which row would take a task is decided in
// move().
bool TaskListSections::enter(QDragEnterEvent* event)
{
    const QMimeData* mime = event->mimeData();
    const bool section = m_handlers.reorder && mime->hasFormat(kSectionMime);
    // Moving over the rows needs the events even where no header takes the task.
    const bool task = m_handlers.acceptsTask && mime->hasFormat(taskDragMimeType());
    if (!section && !task)
        return false;
    event->acceptProposedAction();
    return true;
}

// True means the payload is one this class deals with, even when the event is ignored because no
// header takes the task here. A section is accepted over any row and highlights none.
bool TaskListSections::move(QDragMoveEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (m_handlers.reorder && mime->hasFormat(kSectionMime)) {
        event->acceptProposedAction();
        return true;
    }
    if (!m_handlers.acceptsTask || !mime->hasFormat(taskDragMimeType()))
        return false;
    const int row = headerRowAt(event->position().toPoint());
    const bool accepted = acceptsTaskAt(mime, row);
    setDropRow(accepted ? row : -1);
    if (accepted)
        event->acceptProposedAction();
    else
        event->ignore();
    return true;
}

void TaskListSections::leave()
{
    setDropRow(-1);
}

bool TaskListSections::drop(QDropEvent* event)
{
    setDropRow(-1);
    const QMimeData* mime = event->mimeData();
    const QPoint pos = event->position().toPoint();
    if (m_handlers.reorder && mime->hasFormat(kSectionMime)) {
        const QModelIndex index = m_view.indexAt(pos);
        event->acceptProposedAction();
        // Below the last row there is no index, so the row count stands in for it and the section
        // goes to the end.
        dropSection(QString::fromUtf8(mime->data(kSectionMime)),
                    index.isValid() ? index.row() : m_view.listModel().rowCount());
        return true;
    }
    if (!m_handlers.acceptsTask || !mime->hasFormat(taskDragMimeType()))
        return false;
    const std::optional<DraggedTask> task = decodeDraggedTask(mime->data(taskDragMimeType()));
    // Off a section header the row is -1, which dropTaskOn() refuses.
    if (task && dropTaskOn(task->id, headerRowAt(pos)))
        event->acceptProposedAction();
    else
        event->ignore();
    return true;
}

// The ids come in row order, which is the current order of the sections; dropSection() counts its
// positions in this list.
QStringList TaskListSections::draggableSectionIds() const
{
    QStringList ids;
    for (const TaskListRow& row : m_view.listModel().rows()) {
        if (row.kind == TaskListRow::Kind::Header && row.section() && row.section()->draggable && row.section()->sectionId)
            ids.append(*row.section()->sectionId);
    }
    return ids;
}

// Moves one id, with both positions counted in the old order. For A B C D, from 0 to 3 gives B C A
// D, since taking A out shifts the target to 2; from 2 to 0 gives C A B D. A `to` equal to `from`
// or `from` + 1 changes nothing, and a `from` out of range returns the list as it was.
QStringList TaskListSections::reorderedSectionIds(const QStringList& ids, int from, int to)
{
    QStringList order = ids;
    if (from < 0 || from >= order.size())
        return order;
    const QString moved = order.takeAt(from);
    // `to` counts positions before the dragged section was taken out.
    const int target = std::clamp(from < to ? to - 1 : to, 0, int(order.size()));
    order.insert(target, moved);
    return order;
}

void TaskListSections::dropSection(const QString& sectionId, int row)
{
    const QStringList ids = draggableSectionIds();
    const int from = int(ids.indexOf(sectionId));
    // An id that is not among this list's movable sections is ignored.
    if (from < 0)
        return;
    // The drop lands before the first movable header at or after the row.
    const QList<TaskListRow>& rows = m_view.listModel().rows();
    // Stays at the end if no movable header follows the drop. With movable headers at rows 0, 4
    // and 9, a drop on row 5 passes two of them and stops at the third, so `to` is 2; dragging the
    // first section there puts it between the other two.
    int to = int(ids.size());
    int seen = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const TaskListRow& candidate = rows.at(i);
        if (candidate.kind != TaskListRow::Kind::Header || !candidate.section() || !candidate.section()->draggable)
            continue;
        if (i >= row) {
            to = seen;
            break;
        }
        ++seen;
    }
    const QStringList order = reorderedSectionIds(ids, from, to);
    // Dropping a section back in its own place leaves the order equal, and the handler is not
    // called.
    if (order != ids && m_handlers.reorder)
        m_handlers.reorder(order);
}

bool TaskListSections::dropTaskOn(const QString& taskId, int row)
{
    if (!isSectionHeader(row) || !m_handlers.acceptsTask)
        return false;
    // A copy: the drop may change the rows.
    const TaskListRow header = m_view.listModel().rowAt(row);
    // Asked again at the drop, and not taken from the last move, so the answer fits the row and
    // task as they are now. The result tells drop() whether to accept the event.
    if (!m_handlers.acceptsTask(taskId, header))
        return false;
    if (m_handlers.dropTask)
        m_handlers.dropTask(taskId, header);
    return true;
}

} // namespace korvane
