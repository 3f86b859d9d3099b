/*
 * Places items in rows and reports the height this takes. Measuring and placing share arrange(),
 * called with apply off by heightForWidth() and on by setGeometry(), so the two cannot disagree
 * about where rows break. The layout owns the items in m_items and deletes them when destroyed.
 */
#include "shared/widgets/wrap_layout.h"

#include <QWidget>

namespace korvane {

WrapLayout::WrapLayout(QWidget* parent, int spacing)
    : QLayout(parent)
    , m_gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

WrapLayout::~WrapLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void WrapLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

void WrapLayout::insertWidget(int index, QWidget* widget)
{
    addChildWidget(widget);
    if (index < 0 || index > m_items.size())
        index = int(m_items.size());
    m_items.insert(index, new QWidgetItem(widget));
    invalidate();
}

QLayoutItem* WrapLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int WrapLayout::heightForWidth(int width) const
{
    // The zero height does no harm, as arrange() breaks rows by width alone.
    return arrange(QRect(0, 0, width, 0), false);
}

void WrapLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QSize WrapLayout::sizeHint() const
{
    return minimumSize();
}

// The largest single item plus margins, which is enough because items can always wrap onto rows of
// their own.
QSize WrapLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// With a width of 200, a gap of 12 and three 90 x 40 items, the second ends at 192 and fits, while
// the third would end at 294 and moves to y = 52; the result is 92.
int WrapLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    struct Placed
    {
        QLayoutItem* item;
        QRect box;
    };
    QList<Placed> row;
    int y = area.y();
    int rowHeight = 0;
    // Items of one row share its vertical centre, so a 36 px icon button sits level
    // with 40 px buttons.
    auto finishRow = [&] {
        if (apply) {
            for (const Placed& placed : row)
                placed.item->setGeometry(placed.box.translated(0, (rowHeight - placed.box.height()) / 2));
        }
        row.clear();
    };
    int x = area.x();
    for (QLayoutItem* item : m_items) {
        // Items whose widget is hidden take up neither room nor a gap.
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        const int width = std::min(hint.width(), area.width());
        // The first item of a row never wraps, which avoids an empty row when it is as wide as the
        // area. QRect::right() is the last pixel inside, hence the + 1.
        if (x > area.x() && x + width > area.right() + 1) {
            finishRow();
            x = area.x();
            y += rowHeight + m_gap;
            rowHeight = 0;
        }
        row.append({item, QRect(QPoint(x, y), QSize(width, hint.height()))});
        x += width + m_gap;
        rowHeight = std::max(rowHeight, hint.height());
    }
    finishRow();
    return y + rowHeight - rect.y() + contentsMargins().bottom();
}

} // namespace korvane
