/*
 * Draws a removable filter pill and reports a click through a callback. Its width comes from the
 * label, so sizeHint and paintEvent have to use the same paddings, and setLabel has to renew the
 * minimum width. The chip does not hide or delete itself when removed; that is up to the callback.
 */
#include "features/reports/presentation/filter_chip.h"

#include "features/reports/presentation/activity_badge_icon.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace korvane {

namespace {
constexpr int kHeight = 30;
constexpr int kCross = 14;
} // namespace

FilterChip::FilterChip(const QString& label, std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_onRemove(std::move(onRemove))
{
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint on enter and leave, which the underMouse() fill in paintEvent relies on.
    setAttribute(Qt::WA_Hover);
    setAccessibleName(label);
    setFixedHeight(kHeight);
    setMinimumWidth(sizeHint().width());
}

void FilterChip::setLabel(const QString& label)
{
    if (label == m_label)
        return;
    m_label = label;
    setAccessibleName(label);
    // Must come after m_label is set, because sizeHint measures that member.
    setMinimumWidth(sizeHint().width());
    updateGeometry();
    update();
}

void FilterChip::remove()
{
    if (m_onRemove)
        m_onRemove();
}

QSize FilterChip::sizeHint() const
{
    const QFontMetrics metrics(AppTextStyles::bodySmall().font);
    // A label 60 wide gives 104. paintEvent takes 42 of that for paddings and cross, leaving 62,
    // so the extra 2 keeps a label that just fits from being elided.
    return {12 + metrics.horizontalAdvance(m_label) + 2 + 6 + kCross + 10, kHeight};
}

void FilterChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::border(), 1));
    painter.setBrush(underMouse() ? AppColors::surfaceHover() : AppColors::surface());
    // The half-pixel inset keeps the whole 1 px outline inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kHeight / 2.0, kHeight / 2.0);
    painter.setFont(AppTextStyles::bodySmall().font);
    painter.setPen(AppColors::textPrimary());
    const QRect text(12, 0, width() - 12 - 6 - kCross - 10, height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(painter.font()).elidedText(m_label, Qt::ElideRight, text.width()));
    paintAppIcon(painter, AppIcon::Close, QRectF(width() - 10 - kCross, (height() - kCross) / 2.0, kCross, kCross),
                     AppColors::textMuted());
}

void FilterChip::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()))
        remove();
}

} // namespace korvane
