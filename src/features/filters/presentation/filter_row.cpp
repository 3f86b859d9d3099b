/*
 * Paints a row of the filters page by hand on top of QAbstractButton, which supplies clicks,
 * keyboard use and the pressed state. Setters and pointer events store state and ask for a
 * repaint, and `paintEvent` lays out icon, title and count from that state. The trailing control
 * is a real child widget and is placed again on each resize. The reordering helper at the end is
 * independent of the row.
 */
#include "features/filters/presentation/filter_row.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QPainter>

namespace korvane {

FilterRow::FilterRow(AppIcon icon, const QColor& iconColor, const QString& title, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_iconColor(iconColor)
{
    setText(title);
    // The accessible name is a separate copy of the title, so code that calls `setText` later has
    // to set it as well.
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FilterRow::setCount(std::optional<int> count)
{
    if (count == m_count)
        return;
    m_count = count;
    update();
}

void FilterRow::setTrailing(QWidget* trailing)
{
    // The row becomes the parent. Qt hides a widget when its parent changes, hence the `show`
    // after placing it.
    m_trailing = trailing;
    trailing->setParent(this);
    placeTrailing();
    trailing->show();
}

void FilterRow::placeTrailing()
{
    if (!m_trailing)
        return;
    // Four pixels from the right edge and centred vertically: a 28×28 hint in a 320×40 row lands
    // at x 288, y 6.
    const QSize size = m_trailing->sizeHint();
    m_trailing->setGeometry(width() - size.width() - 4, (height() - size.height()) / 2, size.width(), size.height());
}

void FilterRow::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    placeTrailing();
}

void FilterRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FilterRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void FilterRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so that the 1.5 pixel focus outline, half of which falls outside the box,
    // isn't cut off.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_hovered || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::surfaceHover());
        painter.drawRoundedRect(box, 8, 8);
    }
    if (hasFocus()) {
        painter.setPen(QPen(AppColors::accent(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 8, 8);
    }
    paintAppIcon(painter, m_icon, QRectF(10, (height() - 20) / 2.0, 20, 20), m_iconColor);
    double right = width() - kTrailingWidth - 8;
    // A non-empty box implies a count of at least 1, so `*m_count` is set here. The title then
    // ends 12 pixels before the number.
    if (const QRectF count = countBox(); !count.isEmpty()) {
        painter.setFont(AppTextStyles::caption().font);
        painter.setPen(AppColors::textMuted());
        painter.drawText(count, Qt::AlignRight | Qt::AlignVCenter, QString::number(*m_count));
        right = count.left() - 12;
    }
    const QFont font = AppTextStyles::body().font;
    painter.setFont(font);
    painter.setPen(AppColors::textPrimary());
    // In a very narrow row `right` can fall below 42; the width then stays at zero instead of
    // turning negative.
    const QRectF textBox(42, 0, std::max(0.0, right - 42), height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(text(), Qt::ElideRight, int(textBox.width())));
}

QRectF FilterRow::countBox() const
{
    // Zero is treated like an unknown count: no number, and the title gets the room.
    if (!m_count || *m_count < 1)
        return {};
    // Measured in the caption font that `paintEvent` draws with; the two must match or the digits
    // won't fit the box.
    const double width = QFontMetricsF(AppTextStyles::caption().font).horizontalAdvance(QString::number(*m_count));
    const double right = this->width() - kTrailingWidth - 8;
    return QRectF(right - width, 0, width, height());
}

QStringList reorderedIds(const QStringList& ids, int from, int to)
{
    // An invalid `from` returns the list unchanged, while `to` is clamped. Moving index 0 of a, b,
    // c, d to gap 3 removes a, lowers the target to 2 and gives b, c, a, d. Gaps `from` and `from
    // + 1` both keep the order.
    if (from < 0 || from >= ids.size())
        return ids;
    QStringList order = ids;
    const QString moved = order.takeAt(from);
    // The gap index counts the moved row itself when it moves down.
    const int target = std::clamp(to > from ? to - 1 : to, 0, int(order.size()));
    order.insert(target, moved);
    return order;
}

} // namespace korvane
