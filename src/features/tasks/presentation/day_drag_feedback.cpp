/*
 * Paints a task as a small raised card on a transparent pixmap. dayDragFeedback() works from back
 * to front: shadow, card, ring and icon, then the title in the width left between those two. The
 * small functions give a caller the figures to place the picture, and share their constants with
 * the painting so that both stay in step.
 */
#include "features/tasks/presentation/day_drag_feedback.h"

#include "features/tasks/presentation/task_card_painter.h"
#include "features/tasks/presentation/task_glyph.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QFontMetrics>
#include <QPainter>

namespace korvane {

namespace {

constexpr int kShadow = 18;
constexpr int kCardMaxWidth = 320;

} // namespace

int dayDragFeedbackMargin()
{
    return kShadow;
}

// Gives (4, 6), while the card itself starts at (18, 18).
QPoint dayDragHotSpot()
{
    // The shadow spreads about 8 px round the card: 14 and 12 keep the pointer clear of it.
    return {kShadow - 14, kShadow - 12};
}

// A row of 200 stays 200 and one of 500 becomes 320; zero or less counts as unknown.
int dayDragCardWidth(int rowWidth)
{
    return rowWidth > 0 ? std::min(rowWidth, kCardMaxWidth) : kCardMaxWidth;
}

QPixmap dayDragFeedback(const TaskEntry& task, int width, qreal devicePixelRatio)
{
    const int cardWidth = dayDragCardWidth(width);
    const AppTextStyle title = AppTextStyles::taskTitle();
    const QFontMetrics metrics(title.font);
    const int cardHeight = 10 + std::max(20, title.lineHeightPx()) + 10;
    // Sized in device pixels, then drawn in logical ones: a 320 px card at ratio 2 needs (320 +
    // 36) * 2 = 712 across. The extra 8 px make room for the lowered shadow.
    QPixmap pixmap(QSize(cardWidth + 2 * kShadow, cardHeight + 2 * kShadow + 8) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's content is undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(kShadow, kShadow, cardWidth, cardHeight);
    // A soft black shadow 8 px below (0.32 at full lift).
    for (int i = 0; i < 6; ++i) {
        painter.setPen(Qt::NoPen);
        // Each layer has alpha 13 of 255 and reaches 1.5 px further than the last, so the shadow
        // fades outwards.
        painter.setBrush(QColor(0, 0, 0, int(0.32 * 255 / 6)));
        painter.drawRoundedRect(card.translated(0, 8).adjusted(-i * 1.5, -i * 1.5, i * 1.5, i * 1.5), 12 + i, 12 + i);
    }
    painter.setBrush(AppColors::bgElevated());
    painter.setPen(QPen(AppColors::accent(), 1));
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    const int priority = int(task.priority);
    const QColor ringColour = priority >= 1 && priority <= 3 ? TaskCardPainter::priorityColor(priority) : AppColors::textMuted();
    const QRectF ring(card.left() + 12, card.center().y() - 10, 20, 20);
    painter.setPen(QPen(ringColour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring.adjusted(1, 1, -1, -1));

    const QRectF icon(card.right() - 12 - 16, card.center().y() - 8, 16, 16);
    paintTaskGlyph(painter, TaskGlyph::Event, icon, AppColors::accent());
    const qreal textLeft = ring.right() + 8;
    // On a 320 px card the title gets 310 - 6 - 58 = 246 px; a very narrow card gives 0, not a
    // negative width.
    const int textWidth = std::max(0, int(icon.left() - 6 - textLeft));
    painter.setFont(title.font);
    painter.setPen(title.color());
    painter.drawText(QRectF(textLeft, card.top(), textWidth, card.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     metrics.elidedText(task.title, Qt::ElideRight, textWidth));
    return pixmap;
}

} // namespace korvane
