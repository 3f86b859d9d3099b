/*
 * Draws and measures a two-line button row by hand on top of QAbstractButton, which supplies
 * clicks, keys and the pressed state. The constructor stores the texts and turns on hover events,
 * event() turns those into repaints, and paintEvent picks the background from the button's state.
 * sizeHint and paintEvent rely on the same line heights and 2 px gap, so change them together.
 */
#include "features/profile/presentation/action_row.h"

#include "shared/theme/app_text_styles.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace korvane {

ActionRow::ActionRow(AppIcon icon, const QString& title, const QString& subtitle, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_subtitle(subtitle)
{
    setText(title);
    setAccessibleName(title);
    // The subtitle is otherwise just painted, so a screen reader learns of it here.
    setAccessibleDescription(subtitle);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without this attribute Qt sends no hover events, and event() would have nothing to repaint
    // on.
    setAttribute(Qt::WA_Hover);
}

QSize ActionRow::sizeHint() const
{
    const int title = AppTextStyles::body().lineHeightPx();
    const int caption = AppTextStyles::caption().lineHeightPx();
    // With line heights of 20 and 16 the text block is 38, so the row is 6 + 38 + 6 = 50 high; the
    // 20 keeps room for the icon.
    return {240, 6 + std::max(20, title + 2 + caption) + 6};
}

bool ActionRow::event(QEvent* event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QAbstractButton::event(event);
}

void ActionRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown() || underMouse() || hasFocus()) {
        QPainterPath ink;
        ink.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(ink, isDown() ? AppColors::surfacePressed() : AppColors::surfaceHover());
    }
    const int middle = height() / 2;
    paintAppIcon(painter, m_icon, QRectF(4, middle - 10, 20, 20), AppColors::textSecondary());
    paintAppIcon(painter, AppIcon::ChevronRight, QRectF(width() - 24, middle - 10, 20, 20), AppColors::textMuted());
    const AppTextStyle title = AppTextStyles::body().withColor(AppColorToken::TextPrimary);
    const AppTextStyle caption = AppTextStyles::caption();
    const int textLeft = 4 + 20 + 12;
    // The 28 covers the chevron's 24 px and a 4 px gap: a row 240 wide leaves 240 - 36 - 28 = 176
    // px for text.
    const int textWidth = width() - textLeft - 28;
    const int blockHeight = title.lineHeightPx() + 2 + caption.lineHeightPx();
    int top = middle - blockHeight / 2;
    painter.setFont(title.font);
    painter.setPen(title.color());
    painter.drawText(QRect(textLeft, top, textWidth, title.lineHeightPx()), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(title.font).elidedText(text(), Qt::ElideRight, textWidth));
    top += title.lineHeightPx() + 2;
    painter.setFont(caption.font);
    painter.setPen(caption.color());
    painter.drawText(QRect(textLeft, top, textWidth, caption.lineHeightPx()), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(caption.font).elidedText(m_subtitle, Qt::ElideRight, textWidth));
}

} // namespace korvane
