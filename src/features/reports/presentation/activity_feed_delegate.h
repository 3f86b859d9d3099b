#pragma once

#include <QStyledItemDelegate>

class QListView;

namespace korvane {

// Paints the feed's day headers and entries: avatar with the event badge, the
// sentence, the time and the project label.
class ActivityFeedDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kAvatarSize = 36;
    static constexpr int kBadgeSize = 18;

    explicit ActivityFeedDelegate(QListView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The project label's widest extent at a window width.
    static int projectLabelMaxWidth(int windowWidth) { return windowWidth >= 600 ? 220 : 112; }

private:
    int rowWidth() const;
    int textWidth() const;

    QListView* m_view;
};

} // namespace korvane
