#pragma once

#include <QStyledItemDelegate>

namespace korvane {

// Paints one palette row: its group header when it starts a run of a new group, the
// icon, title and subtitle, a chevron for a page and the key hint of a shortcut.
class PaletteRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kHeaderHeight = 28;
    static constexpr int kRowHeight = 40;
    static constexpr int kRowWithSubtitleHeight = 52;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Height of a row at `index` (header included).
    static int rowHeight(const QModelIndex& index);
};

// The small outlined key label ("Esc", "Ctrl N").
void paintKeyHint(QPainter& painter, const QRectF& box, const QString& text);
QSizeF keyHintSize(const QString& text);

} // namespace korvane
