/*
 * Gives palette rows their height and draws them. Sizing goes by the model roles, while painting
 * also reads the PaletteCommand behind the row, so the two must agree on whether a header and a
 * subtitle exist. Painting takes the header strip off the top, fixes the icon on the left and the
 * key hint and chevron on the right, and leaves the remaining width to the elided text. The key
 * hint functions stand apart from the delegate and share one font, so a measured box fits its
 * label.
 */
#include "features/command_palette/presentation/palette_row_delegate.h"

#include "features/command_palette/presentation/palette_list_model.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QPainter>
#include <QPainterPath>

namespace korvane {

namespace {

constexpr int kSideInset = 8;
constexpr int kIconSize = 20;

QFont keyHintFont()
{
    QFont font = AppTextStyles::caption().font;
    font.setPixelSize(AppTextStyles::scaled(11));
    return font;
}

} // namespace

QSizeF keyHintSize(const QString& text)
{
    const QFontMetricsF metrics(keyHintFont());
    // The padding is 6 px at each side and 2 px above and below, so a text 30 wide and 14 high
    // gets a 42 by 18 box.
    return {metrics.horizontalAdvance(text) + 12, metrics.height() + 4};
}

void paintKeyHint(QPainter& painter, const QRectF& box, const QString& text)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.setBrush(AppColors::surface());
    // A 1 px pen is centred on its path, so moving the path in by half a pixel keeps the outline
    // inside the box.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setFont(keyHintFont());
    painter.setPen(AppColors::textMuted());
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

int PaletteRowDelegate::rowHeight(const QModelIndex& index)
{
    // A missing header and an empty one count the same, while a subtitle counts as soon as its
    // role holds a valid value. Header and subtitle together give 28 + 52 = 80, neither gives 40.
    const bool header = !index.data(PaletteListModel::HeaderRole).toString().isEmpty();
    const bool subtitle = index.data(PaletteListModel::SubtitleRole).isValid();
    return (header ? kHeaderHeight : 0) + (subtitle ? kRowWithSubtitleHeight : kRowHeight);
}

QSize PaletteRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {option.rect.width(), rowHeight(index)};
}

void PaletteRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast is unchecked, so the index must come straight from a PaletteListModel; a proxy
    // model in between would break it.
    const auto* model = static_cast<const PaletteListModel*>(index.model());
    const PaletteCommand& command = model->command(index.row());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QRectF row = option.rect;

    const QString header = index.data(PaletteListModel::HeaderRole).toString();
    if (!header.isEmpty()) {
        QFont font = AppTextStyles::caption().font;
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(AppColors::textMuted());
        const QRectF headerBox(row.left() + 16, row.top() + 8, row.width() - 32, kHeaderHeight - 8);
        painter->drawText(headerBox, Qt::AlignLeft | Qt::AlignVCenter, header);
        // Everything below is centred in what remains under the header strip.
        row.setTop(row.top() + kHeaderHeight);
    }

    const QRectF body = row.adjusted(kSideInset, 1, -kSideInset, -1);
    // Selection wins over hover, so a selected row keeps its colour under the mouse.
    if (index.data(PaletteListModel::SelectedRole).toBool()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppColors::accentMuted());
        painter->drawRoundedRect(body, 8, 8);
    } else if (option.state & QStyle::State_MouseOver) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppColors::surfaceHover());
        painter->drawRoundedRect(body, 8, 8);
    }

    const QRectF iconBox(body.left() + 10, body.center().y() - kIconSize / 2.0, kIconSize, kIconSize);
    paintAppIcon(*painter, command.icon, iconBox, command.color.value_or(AppColors::textSecondary()));

    // The right edge still free for content: each trailing item is placed against it and moves it
    // left, so the key hint is outermost and the chevron sits inside it.
    double right = body.right() - 10;
    if (command.shortcut) {
        const QSizeF size = keyHintSize(*command.shortcut);
        const QRectF hint(right - size.width(), body.center().y() - size.height() / 2, size.width(), size.height());
        paintKeyHint(*painter, hint, *command.shortcut);
        right = hint.left() - 8;
    }
    if (command.subpage) {
        const QRectF chevron(right - 16, body.center().y() - 8, 16, 16);
        paintAppIcon(*painter, AppIcon::ChevronRight, chevron, AppColors::textMuted());
        right = chevron.left() - 8;
    }

    const double textLeft = iconBox.right() + 12;
    // In a very narrow row the trailing items can pass textLeft; the clamp keeps the width from
    // going negative.
    const double textWidth = std::max(0.0, right - textLeft);
    QFont titleFont = AppTextStyles::body().font;
    titleFont.setWeight(QFont::Medium);
    const QFontMetricsF titleMetrics(titleFont);
    painter->setFont(titleFont);
    painter->setPen(AppColors::textPrimary());
    if (command.subtitle) {
        QFont subtitleFont = AppTextStyles::caption().font;
        const QFontMetricsF subtitleMetrics(subtitleFont);
        const double total = titleMetrics.height() + 2 + subtitleMetrics.height();
        const double top = body.center().y() - total / 2;
        painter->drawText(QRectF(textLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          titleMetrics.elidedText(command.title, Qt::ElideRight, textWidth));
        painter->setFont(subtitleFont);
        painter->setPen(AppColors::textMuted());
        painter->drawText(QRectF(textLeft, top + titleMetrics.height() + 2, textWidth, subtitleMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          subtitleMetrics.elidedText(*command.subtitle, Qt::ElideRight, textWidth));
    } else {
        painter->drawText(QRectF(textLeft, body.top(), textWidth, body.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          titleMetrics.elidedText(command.title, Qt::ElideRight, textWidth));
    }
    painter->restore();
}

} // namespace korvane
