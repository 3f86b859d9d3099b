/*
 * Paints the archived tasks as tiles and turns mouse releases into restore, delete or toggle
 * requests, without changing any task itself. setRows() stores mode and selection in the view and
 * gives the rows to the model; the delegate reads all three while painting. There are no button
 * widgets: restoreRect() and deleteRect() give the same areas to the painting and to the hit test.
 * The owner is expected to answer a toggle signal with a new setRows() call, since the view does
 * not alter its own selection.
 */
#include "features/task_views/presentation/archive_list_view.h"

#include "features/tasks/presentation/task_glyph.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace korvane {

namespace {

constexpr int kTileHeight = 72;
// The gap is part of each row's height, so a row is 72 + 8 = 80 px high and both paint() and the
// hit test must cut it off to get the tile.
constexpr int kGap = 8;

} // namespace

class ArchiveListView::Model : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;
    // A valid parent means a question about children of a row; a flat list has none and must
    // answer 0.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return rows.at(index.row()).task.title;
        return {};
    }
    void set(const QList<Row>& next)
    {
        // Same ids in the same order: repaint in place; otherwise a plain reset (the archive is short).
        bool sameIds = next.size() == rows.size();
        // Stops at the first difference: A, B, C against A, C, B ends at index 1 and leads to a
        // reset.
        for (int i = 0; sameIds && i < next.size(); ++i)
            sameIds = next.at(i).task.id == rows.at(i).task.id;
        if (sameIds) {
            for (int i = 0; i < next.size(); ++i) {
                // Row equality covers the project name too, so a renamed project repaints its rows
                // although the tasks are unchanged.
                if (!(next.at(i) == rows.at(i))) {
                    rows[i] = next.at(i);
                    Q_EMIT dataChanged(index(i), index(i));
                }
            }
            return;
        }
        beginResetModel();
        rows = next;
        endResetModel();
    }
    QList<Row> rows;
};

class ArchiveListView::Delegate : public QStyledItemDelegate
{
public:
    explicit Delegate(ArchiveListView* view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), kTileHeight + kGap);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Read from the model's rows directly, because data() exposes only the title and not the
        // project or the id.
        const Row& row = m_view->m_model->rows.at(index.row());
        const QRect tile = option.rect.adjusted(0, 0, 0, -kGap);
        const bool selected = m_view->m_selected.contains(row.task.id);
        // The view uses one painter for all rows, so pen, brush, font and render hint must be put
        // back at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(selected ? withOpacity(AppColors::accent(), 0.08) : AppColors::surface());
        painter->setPen(QPen(selected ? AppColors::accent() : AppColors::borderMuted(), 1));
        painter->drawRoundedRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        const QRectF icon(tile.left() + 16, tile.center().y() - 11, 22, 22);
        if (m_view->m_selectionMode) {
            // In selection mode a checkbox takes the place of the archive icon, in the same 22 px
            // square, so the title does not shift.
            painter->setPen(QPen(selected ? AppColors::accent() : AppColors::border(), 1.5));
            painter->setBrush(selected ? AppColors::accent() : QColor(Qt::transparent));
            painter->drawRoundedRect(icon.adjusted(2, 2, -2, -2), 4, 4);
            if (selected)
                paintTaskGlyph(*painter, TaskGlyph::Check, icon.adjusted(3, 3, -3, -3), Qt::white);
        } else {
            paintTaskGlyph(*painter, TaskGlyph::Archive, icon, AppColors::textMuted());
        }
        const int left = int(icon.right()) + 12;
        int right = tile.right() - 16;
        if (!m_view->m_selectionMode) {
            const QRect restore = restoreRect(tile);
            const QRect remove = deleteRect(tile);
            paintTaskGlyph(*painter, TaskGlyph::Unarchive, QRectF(restore.left() + 8, restore.center().y() - 8, 16, 16), AppColors::accent());
            painter->setFont(AppTextStyles::button().font);
            painter->setPen(AppColors::accent());
            // The 30 px cover 8 px of padding, the 16 px icon and 6 px of space; restoreRect()
            // counts the same 30 in its width.
            painter->drawText(restore.adjusted(30, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Вернуть"));
            paintTaskGlyph(*painter, TaskGlyph::Delete, QRectF(remove).adjusted(6, 6, -6, -6), AppColors::danger());
            // The title and project name end 8 px before the restore button; in selection mode,
            // without buttons, they may run up to the tile's padding.
            right = restore.left() - 8;
        }
        const AppTextStyle title = AppTextStyles::taskTitle();
        painter->setFont(title.font);
        painter->setPen(title.color());
        const QRect titleBox(left, tile.top() + 14, right - left, title.lineHeightPx());
        painter->drawText(titleBox, Qt::AlignVCenter | Qt::AlignLeft,
                          QFontMetrics(title.font).elidedText(row.task.title, Qt::ElideRight, titleBox.width()));
        if (row.projectName) {
            painter->setFont(AppTextStyles::caption().font);
            painter->setPen(AppColors::textMuted());
            painter->drawText(QRect(left, titleBox.bottom() + 3, right - left, AppTextStyles::caption().lineHeightPx()),
                              Qt::AlignVCenter | Qt::AlignLeft, *row.projectName);
        }
        painter->restore();
    }

private:
    ArchiveListView* m_view;
};

ArchiveListView::ArchiveListView(QWidget* parent)
    : QListView(parent)
    , m_model(new Model(this))
{
    setObjectName(QStringLiteral("archiveList"));
    setModel(m_model);
    setItemDelegate(new Delegate(this));
    setFrameShape(QFrame::NoFrame);
    // Qt's own selection is off because the selected ids come from outside through setRows().
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setUniformItemSizes(true);
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // follow the hover.
    setMouseTracking(true);
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
}

void ArchiveListView::setRows(const QList<Row>& rows, bool selectionMode, const QStringList& selected)
{
    m_selectionMode = selectionMode;
    m_selected = selected;
    m_model->set(rows);
    // Mode and selection are not model data, so no dataChanged signal covers them; the whole
    // viewport is repainted instead.
    viewport()->update();
}

int ArchiveListView::rowCountShown() const
{
    return m_model->rowCount();
}

QRect ArchiveListView::restoreRect(const QRect& tile)
{
    const int width = 30 + QFontMetrics(AppTextStyles::button().font).horizontalAdvance(QStringLiteral("Вернуть")) + 10;
    // QRect::right() is the last pixel inside, hence the + 1. For a tile from x = 0 to 399 and a
    // width of 90 the button covers 254 to 343, which leaves 8 px before the delete button at 352.
    return QRect(tile.right() - 16 - 32 - 8 - width + 1, tile.center().y() - 16, width, 32);
}

QRect ArchiveListView::deleteRect(const QRect& tile)
{
    // In the same 400 px tile this covers 352 to 383, with 16 px of padding to its right.
    return QRect(tile.right() - 16 - 32 + 1, tile.center().y() - 16, 32, 32);
}

void ArchiveListView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    viewport()->setCursor(index.isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QListView::mouseMoveEvent(event);
}

void ArchiveListView::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return;
    // A copy, not a reference: the receiver of a signal may call setRows() and replace the model's
    // rows while the signal still refers to this task.
    const Row row = m_model->rows.at(index.row());
    // Must match the tile in paint(); with the gap left in, the vertical centre and so both button
    // areas would be shifted.
    const QRect tile = visualRect(index).adjusted(0, 0, 0, -kGap);
    // In selection mode the buttons are not painted, so a click anywhere on the row toggles it.
    if (m_selectionMode) {
        Q_EMIT toggleRequested(row.task.id);
        return;
    }
    if (restoreRect(tile).contains(event->position().toPoint()))
        Q_EMIT restoreRequested(row.task);
    else if (deleteRect(tile).contains(event->position().toPoint()))
        Q_EMIT deleteRequested(row.task);
}

} // namespace korvane
