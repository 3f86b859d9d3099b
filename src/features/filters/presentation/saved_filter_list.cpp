/*
 * Keeps a vertical column of rows that the user reorders by holding one still and dragging it. The
 * list filters its rows' mouse events: a press records the row's index and starts a timer, and the
 * timeout starts a drag that carries this index. While the drag moves over the list, the gap under
 * the pointer is marked with a line; the drop turns index and gap into a new id order. m_ids and
 * m_rows run in parallel, so setRows and moveRows replace both together.
 */
#include "features/filters/presentation/saved_filter_list.h"

#include "features/filters/presentation/filter_row.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/detached_drag.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kLongPressMs = 450;
const QString kFilterMime = QStringLiteral("application/x-korvane-saved-filter");

} // namespace

SavedFilterList::SavedFilterList(Reordered onReordered, std::function<void()> onDragEnded, QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
    , m_onReordered(std::move(onReordered))
    , m_onDragEnded(std::move(onDragEnded))
    , m_pressTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("savedFilters"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    setAcceptDrops(true);
    m_pressTimer->setSingleShot(true);
    m_pressTimer->setInterval(kLongPressMs);
    connect(m_pressTimer, &QTimer::timeout, this, &SavedFilterList::startDrag);
}

void SavedFilterList::setRows(const QStringList& ids, const QList<FilterRow*>& rows)
{
    for (FilterRow* row : std::as_const(m_rows)) {
        m_column->removeWidget(row);
        if (!rows.contains(row)) {
            row->hide();
            row->deleteLater();
        }
    }
    m_ids = ids;
    m_rows = rows;
    for (FilterRow* row : rows) {
        // The event filter goes in only along with the new parent. A row that already has this
        // list as its parent is taken for a kept one, so a new row must arrive with another parent
        // or none, or its presses go unseen here.
        if (row->parentWidget() != this) {
            row->setParent(this);
            row->installEventFilter(this);
        }
        m_column->addWidget(row);
        row->show();
    }
}

FilterRow* SavedFilterList::rowOf(const QString& id) const
{
    const qsizetype at = m_ids.indexOf(id);
    return at < 0 ? nullptr : m_rows.at(at);
}

int SavedFilterList::gapAt(int y) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        // The middle of a row divides the gaps. With three 40-pixel rows from y 0 the centres are
        // 19, 59 and 99, so y 50 gives gap 1 and y 110 gives gap 3.
        if (y < m_rows.at(i)->geometry().center().y())
            return i;
    }
    return int(m_rows.size());
}

void SavedFilterList::drop(int from, int gap)
{
    if (from < 0 || from >= m_ids.size())
        return;
    const QStringList order = reorderedIds(m_ids, from, gap);
    // The callback runs before any row moves, so a refused order leaves both lists and the layout
    // untouched. It is called without a null check and must be set.
    if (order == m_ids || !m_onReordered(order))
        return;
    moveRows(order);
}

void SavedFilterList::moveRows(const QStringList& order)
{
    QList<FilterRow*> rows;
    // The rows are looked up through the old m_ids, which is why both lists are replaced only at
    // the end. Each id in the order must already be in m_ids.
    for (const QString& id : order)
        rows.append(m_rows.at(m_ids.indexOf(id)));
    for (FilterRow* row : rows)
        m_column->removeWidget(row);
    for (FilterRow* row : rows)
        m_column->addWidget(row);
    m_ids = order;
    m_rows = rows;
}

bool SavedFilterList::eventFilter(QObject* watched, QEvent* event)
{
    auto* row = qobject_cast<FilterRow*>(watched);
    if (!row)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressed = int(m_rows.indexOf(row));
        m_pressPos = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        m_pressTimer->start();
    } else if (event->type() == QEvent::MouseMove) {
        const QPoint now = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        // Moving past the drag distance before the timeout cancels the long press.
        if ((now - m_pressPos).manhattanLength() > QApplication::startDragDistance())
            m_pressTimer->stop();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        if (m_dragStarted) {
            m_dragStarted = false;
            return true; // the drag ended: no click
        }
        m_pressTimer->stop();
    }
    return false;
}

void SavedFilterList::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(kFilterMime))
        event->acceptProposedAction();
}

void SavedFilterList::dragMoveEvent(QDragMoveEvent* event)
{
    m_dropGap = gapAt(event->position().toPoint().y());
    update();
    event->acceptProposedAction();
}

void SavedFilterList::dragLeaveEvent(QDragLeaveEvent*)
{
    m_dropGap = -1;
    update();
}

void SavedFilterList::dropEvent(QDropEvent* event)
{
    const int from = event->mimeData()->data(kFilterMime).toInt();
    const int gap = gapAt(event->position().toPoint().y());
    m_dropGap = -1;
    event->acceptProposedAction();
    drop(from, gap);
}

void SavedFilterList::paintEvent(QPaintEvent*)
{
    if (m_dropGap < 0)
        return;
    QPainter painter(this);
    // The gap after the last row has no row to take a position from, so its line sits at the
    // bottom edge.
    const int y = m_dropGap < m_rows.size() ? m_rows.at(m_dropGap)->y() : height() - 1;
    painter.fillRect(QRect(8, y - 1, width() - 16, 2), AppColors::accent());
}

void SavedFilterList::startDrag()
{
    if (m_pressed < 0 || m_pressed >= m_rows.size())
        return;
    m_dragStarted = true;
    m_dragRunning = true;
    QPointer<SavedFilterList> self(this);
    auto* drag = newDetachedDrag(this);
    auto* data = new QMimeData;
    data->setData(kFilterMime, QByteArray::number(m_pressed));
    drag->setMimeData(data);
    drag->setPixmap(m_rows.at(m_pressed)->grab());
    runDetachedDrag(drag, Qt::MoveAction);
    // The list can be destroyed while the drag runs, so no member may be touched before this
    // check.
    if (!self)
        return;
    // Cleared before the callback, which then sees isDragging() as false and may rebuild the rows.
    m_dragRunning = false;
    if (m_onDragEnded)
        m_onDragEnded();
}

} // namespace korvane
