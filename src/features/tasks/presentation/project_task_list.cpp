/*
 * Shows a project's tasks as one flat list of section headers and task rows, and turns mouse input
 * into calls on handlers. The model's setRows() takes a complete new list and signals the smallest
 * change it recognises. The delegate paints the rows and supplies the static rectangles that the
 * view also uses for hit testing, so drawing and clicking stay aligned. Clicks and drops don't
 * edit the model here: they call m_handlers, and a change shows once new rows are set. Sections
 * and tasks are dragged under separate MIME types and end in dropSection() or dropTaskOn().
 */
#include "features/tasks/presentation/project_task_list.h"

#include "features/navigation/domain/task_drag_payload.h"
#include "shared/widgets/app_icon.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/russian_locale.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QPainterPath>
#include <QPointer>

namespace korvane {

namespace {

const QString kSectionMime = QStringLiteral("application/x-korvane-section");

// Values outside 1 to 3 fall back to grey, so an unknown priority still gets a visible circle.
QColor priorityColor(qint64 priority)
{
    switch (priority) {
    case 1: return QColor(0xF0635E);
    case 2: return QColor(0xFFB84D);
    case 3: return QColor(0x4D8DFF);
    default: return QColor(0x8A8A8A);
    }
}

// "Сегодня", "Завтра", "Вчера", else "5 мар"; a clock time when the task has one.
QString dueText(const QDateTime& due)
{
    const QDate today = QDate::currentDate();
    const QDate day = due.date();
    QString text;
    if (day == today)
        text = QStringLiteral("Сегодня");
    else if (day == today.addDays(1))
        text = QStringLiteral("Завтра");
    else if (day == today.addDays(-1))
        text = QStringLiteral("Вчера");
    else
        text = russianLocale().toString(day, day.year() == today.year() ? QStringLiteral("d MMM")
                                                                                   : QStringLiteral("d MMM yyyy"));
    // Midnight stands for a date without a time, so a task due at exactly 00:00 shows only its
    // day.
    if (due.time() != QTime(0, 0))
        text += QLatin1Char(' ') + due.time().toString(QStringLiteral("HH:mm"));
    return text;
}

// Compares dates, not times: a task due at 09:00 still gets today's colour at 18:00. An open task
// from an earlier day gets the warning colour, a completed one falls through to muted, and today's
// colour applies whether or not the task is done.
QColor dueColor(const QDateTime& due, bool completed)
{
    const QDate today = QDate::currentDate();
    if (due.date() < today && !completed)
        return AppColors::warning();
    if (due.date() == today)
        return AppColors::success();
    return AppColors::textMuted();
}

} // namespace

// The "h:" prefix keeps header keys apart from task rows, which use the bare task id, because
// setRows() matches rows by key alone. The count and the flags for collapsing, menu and dragging
// aren't filled in here.
ProjectListRow ProjectListRow::header(const QString& groupId, const std::optional<QString>& sectionId, const QString& title)
{
    ProjectListRow row;
    row.kind = Kind::Header;
    row.key = QStringLiteral("h:") + groupId;
    row.sectionId = sectionId;
    row.title = title;
    return row;
}

ProjectListRow ProjectListRow::taskRow(const TaskEntry& task, const std::optional<QString>& groupSectionId)
{
    ProjectListRow row;
    row.kind = Kind::Task;
    row.key = task.id;
    row.sectionId = groupSectionId;
    row.task = task;
    return row;
}

// Decides whether a row that kept its key needs repainting. The fields compared include everything
// the delegate draws, so a newly painted field must be added here too, or its change won't trigger
// a repaint.
bool ProjectListRow::looksSame(const ProjectListRow& other) const
{
    if (kind != other.kind || key != other.key || sectionId != other.sectionId)
        return false;
    if (kind == Kind::Header)
        return title == other.title && count == other.count && collapsed == other.collapsed && hasMenu == other.hasMenu
            && draggable == other.draggable && interactive == other.interactive;
    return task.revision == other.task.revision && task.isCompleted == other.task.isCompleted
        && task.priority == other.task.priority && task.title == other.task.title
        && task.updatedAt == other.task.updatedAt && task.dueDate == other.task.dueDate;
}

int ProjectTaskListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ProjectTaskListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ProjectListRow& row = m_rows.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return row.kind == ProjectListRow::Kind::Header ? row.title : row.task.title;
    // What a tap on a header's chevron does, for screen readers.
    if (role == Qt::AccessibleDescriptionRole && row.kind == ProjectListRow::Kind::Header && row.interactive)
        return row.collapsed ? QStringLiteral("Развернуть раздел") : QStringLiteral("Свернуть раздел");
    return {};
}

// Picks the cheapest update that fits: the same keys in the same order repaint just the changed
// rows, one row added or removed becomes a single insert or remove, and the rest, such as a
// reorder, resets the model. Avoiding a reset matters because it makes views drop their state,
// including persistent indexes and the current item.
void ProjectTaskListModel::setRows(QList<ProjectListRow> rows)
{
    // Compares two lists by key, leaving out index skipA in the first and skipB in the second; -1
    // leaves out nothing.
    const auto sameKeys = [](const QList<ProjectListRow>& a, const QList<ProjectListRow>& b, qsizetype skipA, qsizetype skipB) {
        qsizetype i = 0;
        qsizetype j = 0;
        while (i < a.size() && j < b.size()) {
            if (i == skipA) {
                ++i;
                continue;
            }
            if (j == skipB) {
                ++j;
                continue;
            }
            if (a.at(i).key != b.at(j).key)
                return false;
            ++i;
            ++j;
        }
        // When the skipped row is the last one, the loop can end before stepping over it, so that
        // single leftover also counts as a match.
        return (i == a.size() || (i == skipA && i + 1 == a.size())) && (j == b.size() || (j == skipB && j + 1 == b.size()));
    };
    if (rows.size() == m_rows.size() && sameKeys(m_rows, rows, -1, -1)) {
        adoptRows(std::move(rows));
        return;
    }
    // One row in or out: find the first difference and check the rest lines up.
    if (qAbs(rows.size() - m_rows.size()) == 1) {
        const bool inserted = rows.size() > m_rows.size();
        const QList<ProjectListRow>& longer = inserted ? rows : m_rows;
        const QList<ProjectListRow>& shorter = inserted ? m_rows : rows;
        // With old keys a, b, c and new keys a, x, b, c the scan stops at 1; without x, the
        // remaining b and c line up, so row 1 is inserted. For a row added at the end, at equals
        // the shorter list's size.
        qsizetype at = 0;
        while (at < shorter.size() && shorter.at(at).key == longer.at(at).key)
            ++at;
        if (inserted ? sameKeys(rows, m_rows, at, -1) : sameKeys(m_rows, rows, at, -1)) {
            if (inserted) {
                beginInsertRows({}, int(at), int(at));
                // m_rows must change between the begin and end calls. Afterwards it is as long as
                // rows, which adoptRows() relies on.
                m_rows.insert(at, rows.at(at));
                endInsertRows();
            } else {
                beginRemoveRows({}, int(at), int(at));
                m_rows.removeAt(at);
                endRemoveRows();
            }
            adoptRows(std::move(rows));
            return;
        }
    }
    beginResetModel();
    m_rows = std::move(rows);
    ++m_resets;
    endResetModel();
}

void ProjectTaskListModel::adoptRows(QList<ProjectListRow> rows)
{
    // Same keys in the same order: the new list is taken whole, without copying a row
    // (the caller usually still holds it), and only the rows that look different repaint.
    QList<int> changed;
    // Compared before the move, since the old rows are gone after it; the signals follow the move
    // so that views reading back get the new data. Both lists must be equally long.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!std::as_const(rows).at(i).looksSame(m_rows.at(i)))
            changed.append(int(i));
    }
    m_rows = std::move(rows);
    for (const int row : std::as_const(changed))
        Q_EMIT dataChanged(index(row), index(row));
}

QSize ProjectTaskDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast is unchecked: this delegate has to sit directly on a ProjectTaskListModel, and a
    // proxy model in between would break it.
    const auto* model = static_cast<const ProjectTaskListModel*>(index.model());
    const bool header = model->rowAt(index.row()).kind == ProjectListRow::Kind::Header;
    return {option.rect.width(), header ? kHeaderHeight : kTaskHeight};
}

QRect ProjectTaskDelegate::handleRect(const QRect& row, const ProjectListRow& header)
{
    return header.draggable ? QRect(row.left(), row.top(), kHandleWidth, row.height()) : QRect();
}

// Without a chevron the rectangle keeps its position but has zero width, so paintHeader() can
// still place the title from its right edge.
QRect ProjectTaskDelegate::chevronRect(const QRect& row, const ProjectListRow& header)
{
    const int left = row.left() + (header.draggable ? kHandleWidth : 0);
    return header.interactive ? QRect(left, row.top(), kChevronWidth, row.height()) : QRect(left, row.top(), 0, row.height());
}

QRect ProjectTaskDelegate::menuRect(const QRect& row)
{
    // QRect::right() is left + width - 1, so the + 1 makes the menu area end exactly on the row's
    // last pixel column.
    return QRect(row.right() - kMenuWidth + 1, row.top(), kMenuWidth, row.height());
}

QRect ProjectTaskDelegate::checkRect(const QRect& row)
{
    return QRect(row.left() + 4, row.top(), 32, row.height());
}

// Tests the same rectangles the painting uses, so a hint matches the icon under the cursor. The
// result is empty for task rows and for parts of a header that have no hint.
QString ProjectTaskDelegate::headerHint(const QRect& row, const ProjectListRow& header, const QPoint& pos)
{
    if (header.kind != ProjectListRow::Kind::Header)
        return {};
    if (handleRect(row, header).contains(pos))
        return QStringLiteral("Перетащить раздел");
    const QRect chevron = chevronRect(row, header);
    if (chevron.width() > 0 && chevron.contains(pos))
        return header.collapsed ? QStringLiteral("Развернуть раздел") : QStringLiteral("Свернуть раздел");
    if (header.hasMenu && menuRect(row).contains(pos))
        return QStringLiteral("Действия раздела");
    return {};
}

bool ProjectTaskDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const auto* model = static_cast<const ProjectTaskListModel*>(index.model());
    const QString hint = headerHint(option.rect, model->rowAt(index.row()), event->pos());
    if (hint.isEmpty()) {
        // Moving from a hinted area to another part of the row must close the old tip; returning
        // true marks the event as handled.
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), hint, view, option.rect);
    return true;
}

void ProjectTaskDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = static_cast<const ProjectTaskListModel*>(index.model());
    const ProjectListRow& row = model->rowAt(index.row());
    // The view reuses the painter for other rows, so the font, pen, brush and render hints set
    // here must not leak into them.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (row.kind == ProjectListRow::Kind::Header)
        paintHeader(*painter, option.rect, row, index.row() == m_dropRow);
    else
        paintTask(*painter, option.rect, row, option.state.testFlag(QStyle::State_MouseOver));
    painter->restore();
}

void ProjectTaskDelegate::paintHeader(QPainter& painter, const QRect& rect, const ProjectListRow& row, bool dropTarget) const
{
    if (dropTarget) {
        QColor tint = AppColors::accent();
        tint.setAlphaF(0.12);
        QPainterPath frame;
        frame.addRoundedRect(QRectF(rect).adjusted(1, 2, -1, -2), 8, 8);
        painter.fillPath(frame, tint);
        painter.setPen(QPen(AppColors::accent(), 1.5));
        painter.drawPath(frame);
    }
    const QRect handle = handleRect(rect, row);
    if (!handle.isEmpty())
        paintAppIcon(painter, AppIcon::Menu, QRectF(handle.center().x() - 8, handle.center().y() - 8, 16, 16),
                       AppColors::textMuted());
    const QRect chevron = chevronRect(rect, row);
    if (chevron.width() > 0)
        paintAppIcon(painter, row.collapsed ? AppIcon::ChevronRight : AppIcon::ChevronDown,
                       QRectF(chevron.center().x() - 8, chevron.center().y() - 8, 16, 16), AppColors::textMuted());
    AppTextStyle title = AppTextStyles::body();
    title.font.setWeight(QFont::DemiBold);
    const QFontMetrics titleMetrics(title.font);
    const AppTextStyle caption = AppTextStyles::caption();
    const QString count = QString::number(row.count);
    const int countWidth = QFontMetrics(caption.font).horizontalAdvance(count);
    // With no handle or chevron in a row starting at 0, the empty chevron's right() is -1 and the
    // title starts at 7. In a 480 px wide row without a menu, right is 479 - 8 = 471, so a 20 px
    // count leaves 471 - 7 - 20 - 8 = 436 px for the title.
    const int left = chevron.right() + (chevron.width() > 0 ? 4 : 8);
    const int right = (row.hasMenu ? menuRect(rect).left() : rect.right()) - 8;
    const int titleWidth = std::max(0, right - left - countWidth - 8);
    const QString shown = titleMetrics.elidedText(row.title, Qt::ElideRight, titleWidth);
    painter.setFont(title.font);
    painter.setPen(AppColors::textPrimary());
    painter.drawText(QRect(left, rect.top(), titleWidth, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter.setFont(caption.font);
    painter.setPen(AppColors::textMuted());
    // Placed after the elided title's actual width, so the count sits next to a short title
    // instead of at the far right.
    painter.drawText(QRect(left + titleMetrics.horizontalAdvance(shown) + 8, rect.top(), countWidth + 2, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, count);
    if (row.hasMenu) {
        const QRect menu = menuRect(rect);
        paintAppIcon(painter, AppIcon::More, QRectF(menu.center().x() - 8, menu.center().y() - 8, 16, 16),
                       AppColors::textMuted());
    }
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.drawLine(QPointF(rect.left(), rect.bottom() + 0.5), QPointF(rect.right(), rect.bottom() + 0.5));
}

void ProjectTaskDelegate::paintTask(QPainter& painter, const QRect& rect, const ProjectListRow& row, bool hovered) const
{
    const TaskEntry& task = row.task;
    if (hovered) {
        QPainterPath frame;
        frame.addRoundedRect(QRectF(rect).adjusted(0, 1, 0, -1), 8, 8);
        painter.fillPath(frame, AppColors::surfaceHover());
    }
    const QRect check = checkRect(rect);
    const QRectF circle(check.center().x() - 9, check.center().y() - 9, 18, 18);
    const QColor color = priorityColor(task.priority);
    painter.setPen(QPen(color, 1.6));
    if (task.isCompleted) {
        painter.setBrush(color);
        painter.drawEllipse(circle);
        paintAppIcon(painter, AppIcon::Check, circle.adjusted(3, 3, -3, -3), Qt::white);
    } else {
        QColor fill = color;
        fill.setAlphaF(0.1);
        painter.setBrush(fill);
        painter.drawEllipse(circle);
    }
    const AppTextStyle titleStyle = task.isCompleted ? AppTextStyles::taskTitleCompleted() : AppTextStyles::taskTitle();
    const AppTextStyle caption = AppTextStyles::caption();
    QString due;
    if (task.dueDate)
        due = dueText(task.dueDate->toLocalTime());
    const int dueWidth = due.isEmpty() ? 0 : QFontMetrics(caption.font).horizontalAdvance(due) + 12;
    const int left = check.right() + 8;
    // In a 480 px wide row starting at 0, the title starts at 35 + 8 = 43. A 40 px date makes
    // dueWidth 52, 12 px of it a gap, so the title gets 479 - 16 - 52 - 43 = 368 px and the date
    // box starts at 411.
    const int width = std::max(0, rect.right() - 16 - dueWidth - left);
    painter.setFont(titleStyle.font);
    painter.setPen(task.isCompleted ? AppColors::textMuted() : AppColors::textPrimary());
    painter.drawText(QRect(left, rect.top(), width, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(titleStyle.font).elidedText(task.title, Qt::ElideRight, width));
    if (!due.isEmpty()) {
        painter.setFont(caption.font);
        painter.setPen(dueColor(task.dueDate->toLocalTime(), task.isCompleted));
        painter.drawText(QRect(rect.right() - 16 - dueWidth, rect.top(), dueWidth, rect.height()),
                         Qt::AlignRight | Qt::AlignVCenter, due);
    }
}

ProjectTaskList::ProjectTaskList(QWidget* parent)
    : QListView(parent)
    , m_model(new ProjectTaskListModel(this))
    , m_delegate(new ProjectTaskDelegate(this))
{
    setObjectName(QStringLiteral("projectTaskList"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    // Headers and tasks take their heights from separate constants, so the view must not assume
    // one size for all rows.
    setUniformItemSizes(false);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
}

QSize ProjectTaskList::sizeHint() const
{
    return {480, 400};
}

QStringList ProjectTaskList::draggableSectionIds() const
{
    QStringList ids;
    for (const ProjectListRow& row : m_model->rows()) {
        if (row.kind == ProjectListRow::Kind::Header && row.draggable && row.sectionId)
            ids.append(*row.sectionId);
    }
    return ids;
}

// With A, B, C, from 0 and to 2, taking out A shifts the target to 1 and gives B, A, C; from 2 and
// to 0 gives C, A, B. A to equal to from or from + 1 leaves the order as it was, and so does a
// from outside the list.
QStringList ProjectTaskList::reorderedSectionIds(const QStringList& ids, int from, int to)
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

int ProjectTaskList::headerRowAt(const QPoint& position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return -1;
    return m_model->rowAt(index.row()).kind == ProjectListRow::Kind::Header ? index.row() : -1;
}

void ProjectTaskList::setDropRow(int row)
{
    m_delegate->setDropRow(row);
    // The whole viewport is repainted, because the row losing the highlight must be redrawn along
    // with the one gaining it.
    viewport()->update();
}

// Notes where the press landed; the click is acted on at release, once it is clear that no drag
// began. The base class isn't called, so the list view's own press handling doesn't run.
void ProjectTaskList::mousePressEvent(QMouseEvent* event)
{
    m_pressAt = event->position().toPoint();
    const QModelIndex index = indexAt(m_pressAt);
    m_pressRow = index.isValid() ? index.row() : -1;
    m_pressOnHandle = false;
    if (m_pressRow >= 0) {
        const ProjectListRow& row = m_model->rowAt(m_pressRow);
        if (row.kind == ProjectListRow::Kind::Header)
            m_pressOnHandle = ProjectTaskDelegate::handleRect(visualRect(index), row).contains(m_pressAt);
    }
    event->accept();
}

// Starts a drag once the pointer has moved far enough from the press with the left button held. A
// task can be dragged from anywhere in its row, a section only by its handle and only if it has an
// id.
void ProjectTaskList::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_pressRow < 0
        || (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) {
        QListView::mouseMoveEvent(event);
        return;
    }
    const ProjectListRow row = m_model->rowAt(m_pressRow);
    auto* mime = new QMimeData;
    if (row.kind == ProjectListRow::Kind::Header) {
        if (!m_pressOnHandle || !row.sectionId)
            return;
        mime->setData(kSectionMime, row.sectionId->toUtf8());
    } else {
        mime->setData(taskDragMimeType(), encodeDraggedTask({row.task.id, row.task.title, row.task.projectId}));
    }
    // Cleared before the drag, so that a later move can't start a second one and a release isn't
    // taken for a click.
    m_pressRow = -1;
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // The drag turns its own event loop until the drop, which may rebuild this list.
    QPointer<ProjectTaskList> self(this);
    drag->exec(Qt::MoveAction);
    if (self)
        setDropRow(-1);
}

// A click counts when the left button is released on the row where the press landed. Both paths
// reset m_pressRow before a handler can run.
void ProjectTaskList::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (event->button() != Qt::LeftButton || !index.isValid() || index.row() != m_pressRow) {
        m_pressRow = -1;
        return;
    }
    m_pressRow = -1;
    // A copy, since a handler may set new rows while it runs, which would leave a reference into
    // the model dangling.
    const ProjectListRow row = m_model->rowAt(index.row());
    const QRect rect = visualRect(index);
    // The menu area is tested first; elsewhere on an interactive header, not just on the chevron,
    // a click toggles the section.
    if (row.kind == ProjectListRow::Kind::Header) {
        if (row.hasMenu && ProjectTaskDelegate::menuRect(rect).contains(at)) {
            if (m_handlers.openSectionMenu)
                m_handlers.openSectionMenu(row, viewport()->mapToGlobal(at));
        } else if (row.interactive && m_handlers.toggleCollapsed) {
            m_handlers.toggleCollapsed(row);
        }
        return;
    }
    if (ProjectTaskDelegate::checkRect(rect).contains(at)) {
        // Asks for the opposite state; the circle changes when updated rows arrive, not here.
        if (m_handlers.setCompleted)
            m_handlers.setCompleted(row.task, !row.task.isCompleted);
    } else if (m_handlers.openTask) {
        m_handlers.openTask(row.task);
    }
}

void ProjectTaskList::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(kSectionMime) || event->mimeData()->hasFormat(taskDragMimeType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ProjectTaskList::dragMoveEvent(QDragMoveEvent* event)
{
    const int row = headerRowAt(event->position().toPoint());
    const QMimeData* mime = event->mimeData();
    bool accepted = false;
    // A section can be dropped anywhere in the list, as dropSection() works out the slot, while a
    // task needs a header that acceptsTask approves. Without that handler, tasks are refused.
    if (mime->hasFormat(kSectionMime)) {
        accepted = true;
    } else if (row >= 0 && mime->hasFormat(taskDragMimeType())) {
        const auto task = decodeDraggedTask(mime->data(taskDragMimeType()));
        accepted = task && m_handlers.acceptsTask && m_handlers.acceptsTask(task->id, m_model->rowAt(row));
    }
    // A section drag is accepted over task rows too, but the highlight appears just on headers.
    setDropRow(accepted && row >= 0 ? row : -1);
    if (accepted)
        event->acceptProposedAction();
    else
        event->ignore();
}

void ProjectTaskList::dragLeaveEvent(QDragLeaveEvent*)
{
    setDropRow(-1);
}

void ProjectTaskList::dropEvent(QDropEvent* event)
{
    setDropRow(-1);
    const QPoint at = event->position().toPoint();
    const QMimeData* mime = event->mimeData();
    if (mime->hasFormat(kSectionMime)) {
        const QModelIndex index = indexAt(at);
        // Below the last row the row count is passed, which no header reaches, so the section
        // moves to the end.
        dropSection(QString::fromUtf8(mime->data(kSectionMime)), index.isValid() ? index.row() : int(m_model->rows().size()));
        event->acceptProposedAction();
        return;
    }
    const auto task = decodeDraggedTask(mime->data(taskDragMimeType()));
    if (task && dropTaskOn(task->id, headerRowAt(at)))
        event->acceptProposedAction();
    else
        event->ignore();
}

// With movable headers A, B and C at rows 0, 3 and 6, dropping A on row 4 passes A and B, stops at
// C with to = 2 and yields B, A, C. If no movable header follows, to stays at the end of the list.
void ProjectTaskList::dropSection(const QString& sectionId, int row)
{
    const QStringList ids = draggableSectionIds();
    const int from = int(ids.indexOf(sectionId));
    // An id that isn't among this list's movable sections is ignored.
    if (from < 0)
        return;
    // The drop lands before the first movable header at or after the row.
    int to = int(ids.size());
    int seen = 0;
    for (int i = 0; i < m_model->rows().size(); ++i) {
        const ProjectListRow& candidate = m_model->rowAt(i);
        if (candidate.kind != ProjectListRow::Kind::Header || !candidate.draggable)
            continue;
        if (i >= row) {
            to = seen;
            break;
        }
        ++seen;
    }
    const QStringList order = reorderedSectionIds(ids, from, to);
    if (order != ids && m_handlers.reorderSections)
        m_handlers.reorderSections(order);
}

// Asks acceptsTask again instead of relying on the last drag move. The -1 that headerRowAt() gives
// for empty space and task rows fails the range check, and the result tells dropEvent() whether to
// accept the drop.
bool ProjectTaskList::dropTaskOn(const QString& taskId, int row)
{
    if (row < 0 || row >= m_model->rows().size())
        return false;
    const ProjectListRow header = m_model->rowAt(row);
    if (header.kind != ProjectListRow::Kind::Header || !m_handlers.acceptsTask || !m_handlers.acceptsTask(taskId, header))
        return false;
    if (m_handlers.dropTask)
        m_handlers.dropTask(taskId, header);
    return true;
}

} // namespace korvane
