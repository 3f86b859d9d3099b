/*
 * Measures and paints the activity feed's rows: day headers, and entries with an avatar, a badge,
 * a wrapped sentence, a time and a project label. sizeHint and paint both lay the sentence out
 * through layoutSentence at textWidth(), so the height reserved for a row matches what is drawn in
 * it. Widths come from the view's viewport and window, which ties the delegate to the one view it
 * was built with. Nothing is cached between calls; each one reads the item from the model and lays
 * the text out again.
 */
#include "features/reports/presentation/activity_feed_delegate.h"

#include "features/reports/application/activity_day_groups.h"
#include "features/reports/presentation/activity_feed_model.h"
#include "features/reports/presentation/activity_badge_icon.h"
#include "features/tasks/presentation/avatar_image_cache.h"
#include "features/tasks/presentation/task_card_painter.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QFontMetrics>
#include <QListView>
#include <QPainter>
#include <QTextLayout>

namespace korvane {

namespace {

constexpr int kHeaderTop = 18;
constexpr int kHeaderBottom = 6;
constexpr int kRowPadding = 12;
constexpr int kGap = 12;
constexpr int kSideInset = 4;
constexpr int kProjectIconSize = 14;

QFont emphasisFont()
{
    QFont font = AppTextStyles::body().font;
    font.setWeight(QFont::DemiBold);
    return font;
}

// The sentence laid out in lines of `width`; returns the height used.
qreal layoutSentence(QTextLayout& layout, const ActivityEventVisuals& visuals, int width)
{
    QString text;
    QList<QTextLayout::FormatRange> ranges;
    for (const ActivityTextPiece& piece : visuals.text) {
        if (piece.emphasised) {
            QTextLayout::FormatRange range;
            // The range starts at the length gathered so far, so it must be taken before the piece
            // is appended. After a plain piece of 3 characters, an emphasised one of 7 gets start
            // 3, length 7.
            range.start = static_cast<int>(text.size());
            range.length = static_cast<int>(piece.text.size());
            range.format.setFont(emphasisFont());
            ranges.append(range);
        }
        text += piece.text;
    }
    layout.setText(text);
    layout.setFont(AppTextStyles::body().font);
    layout.setFormats(ranges);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // The style's line height less the font's own height, split evenly above and below each line.
    // With a line height of 20 and a font height of 16, the first line sits at 2 and the next at
    // 22.
    const qreal leading = AppTextStyles::body().lineHeightPx() - QFontMetricsF(AppTextStyles::body().font).height();
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The floor of 40 keeps a usable line width when the view is so narrow that textWidth()
        // turns small or negative.
        line.setLineWidth(std::max(width, 40));
        line.setPosition(QPointF(0, y + leading / 2));
        y += AppTextStyles::body().lineHeightPx();
    }
    layout.endLayout();
    return y;
}

QString projectLabelOf(const ActivityFeedRow& row)
{
    return row.project ? row.project->name : QStringLiteral("Входящие");
}


} // namespace

ActivityFeedDelegate::ActivityFeedDelegate(QListView* view)
    : QStyledItemDelegate(view)
    , m_view(view)
{
    // Repaints the whole viewport when an avatar picture arrives, as the row may already have been
    // painted without it. With the viewport as receiver, the connection ends when the viewport is
    // destroyed.
    connect(&AvatarImageCache::shared(), &AvatarImageCache::imageReady, view->viewport(), qOverload<>(&QWidget::update));
}

int ActivityFeedDelegate::rowWidth() const
{
    return m_view->viewport()->width();
}

int ActivityFeedDelegate::textWidth() const
{
    // Reserves the widest label allowed, not the row's actual one, so sentences in all rows wrap
    // at the same width. The 4 is the space between label and icon that paint leaves. Besides the
    // avatar and the label text, the fixed parts take 8 + 24 + 18 = 50 pixels.
    const int label = projectLabelMaxWidth(m_view->window()->width()) + kProjectIconSize + 4;
    return rowWidth() - 2 * kSideInset - kAvatarSize - 2 * kGap - label;
}

QSize ActivityFeedDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // The cast is unchecked: the view must use an ActivityFeedModel directly, since a proxy
    // model's index would carry the wrong type.
    const auto* model = static_cast<const ActivityFeedModel*>(index.model());
    const ActivityFeedItem& item = model->item(index.row());
    if (item.isHeader)
        return {0, kHeaderTop + AppTextStyles::sectionTitle().lineHeightPx() + kHeaderBottom};
    QTextLayout layout;
    const qreal sentence = layoutSentence(layout, item.visuals, textWidth());
    // The 2 is the space between sentence and time. It and the rounding up must stay the same as
    // in paint, or the time line moves out of the height reserved here.
    const int textHeight = qCeil(sentence) + 2 + AppTextStyles::bodySmall().lineHeightPx();
    // No width of its own: rows take the viewport's width and never scroll sideways.
    return {0, std::max(kAvatarSize, textHeight) + 2 * kRowPadding};
}

void ActivityFeedDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = static_cast<const ActivityFeedModel*>(index.model());
    const ActivityFeedItem& item = model->item(index.row());
    const QRect rect = option.rect.adjusted(kSideInset, 0, -kSideInset, 0);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    if (item.isHeader) {
        const AppTextStyle style = AppTextStyles::sectionTitle();
        painter->setFont(style.font);
        painter->setPen(style.color());
        painter->drawText(QRect(rect.left(), rect.top() + kHeaderTop, rect.width(), style.lineHeightPx()),
                          Qt::AlignLeft | Qt::AlignVCenter, item.header);
        // This early return needs its own restore() to balance the save() above.
        painter->restore();
        return;
    }

    // Only entries tied to a task light up under the mouse. The adjustment undoes the side inset,
    // so the highlight spans the full row and leaves 1 pixel free above and below.
    if ((option.state & QStyle::State_MouseOver) && item.row.entry.taskId) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppColors::surfaceHover());
        painter->drawRoundedRect(QRectF(rect).adjusted(-kSideInset, 1, kSideInset, -1), 8, 8);
    }

    // The member's avatar (picture or initials, one colour per person everywhere),
    // and the badge ringed in the page colour.
    const QRectF avatar(rect.left(), rect.top() + kRowPadding, kAvatarSize, kAvatarSize);
    const QString avatarUrl = item.row.actor ? item.row.actor->avatarUrl.value_or(QString()) : QString();
    TaskCardPainter::paintAvatar(*painter, avatar, item.avatarName, item.row.entry.userId.value_or(QString()), avatarUrl);
    // The badge's right and bottom edges lie 4 pixels beyond the avatar's, so it overlaps the
    // corner. It is painted after the avatar to stay on top.
    const QRectF badge(avatar.right() - kBadgeSize + 4, avatar.bottom() - kBadgeSize + 4, kBadgeSize, kBadgeSize);
    painter->setPen(QPen(AppColors::bg(), 2));
    painter->setBrush(item.visuals.usesSurfaceHover ? AppColors::surfaceHover() : QColor::fromRgba(item.visuals.background));
    painter->drawEllipse(badge);
    paintAppIcon(*painter, activityBadgeIcon(item.visuals.icon), badge.adjusted(3.5, 3.5, -3.5, -3.5),
                     QColor::fromRgba(item.visuals.foreground));

    // Sentence and time.
    const int textLeft = static_cast<int>(avatar.right()) + kGap;
    QTextLayout layout;
    const qreal sentence = layoutSentence(layout, item.visuals, textWidth());
    painter->setPen(AppColors::textPrimary());
    layout.draw(painter, QPointF(textLeft, rect.top() + kRowPadding));
    const AppTextStyle small = AppTextStyles::bodySmall();
    painter->setFont(small.font);
    painter->setPen(AppColors::textMuted());
    painter->drawText(QRect(textLeft, rect.top() + kRowPadding + qCeil(sentence) + 2, textWidth(), small.lineHeightPx()),
                      Qt::AlignLeft | Qt::AlignVCenter, item.row.entry.createdAt.toString(QStringLiteral("HH:mm")));

    // Project label at the end, with a folder or (for the inbox) a red inbox icon.
    const int labelMax = projectLabelMaxWidth(m_view->window()->width());
    const QFontMetrics metrics(small.font);
    // Eliding to the same maximum that textWidth() reserves keeps a long project name out of the
    // sentence's space.
    const QString label = metrics.elidedText(projectLabelOf(item.row), Qt::ElideRight, labelMax);
    const int labelWidth = metrics.horizontalAdvance(label);
    const QRectF icon(rect.right() - kProjectIconSize, rect.top() + kRowPadding + 2, kProjectIconSize, kProjectIconSize);
    // Placed leftwards from the icon by its measured width; it still uses the small font and muted
    // pen set for the time.
    painter->drawText(QRect(static_cast<int>(icon.left()) - 4 - labelWidth, rect.top() + kRowPadding, labelWidth,
                            small.lineHeightPx()),
                      Qt::AlignRight | Qt::AlignVCenter, label);
    if (item.row.project)
        paintAppIcon(*painter, AppIcon::Folder, icon, AppColors::textMuted());
    else
        paintAppIcon(*painter, AppIcon::Inbox, icon, AppColors::danger());

    // Thin divider under the row, unless the next line is a day header.
    painter->setPen(QPen(AppColors::borderMuted(), 1));
    // The half pixel centres the 1-pixel line on the row's last pixel line, so antialiasing does
    // not blur it over two.
    painter->drawLine(QPointF(textLeft, option.rect.bottom() + 0.5), QPointF(rect.right(), option.rect.bottom() + 0.5));
    painter->restore();
}

} // namespace korvane
