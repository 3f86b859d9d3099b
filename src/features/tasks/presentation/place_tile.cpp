/*
 * Paints two small controls by hand: a card button for one search place and a row of mutually
 * exclusive segments. The card tracks hover itself and repaints when it changes. In the segment
 * control, presses and keys both go through pick(), which drops unusable indexes, lets
 * setCurrent() update the state and then emits picked(). Painting and hit testing share
 * segmentRect(), so what is drawn is also what can be pressed.
 */
#include "features/tasks/presentation/place_tile.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QMouseEvent>
#include <QKeyEvent>
#include <QPainter>

namespace korvane {

PlaceTile::PlaceTile(SearchPlace place, QWidget* parent)
    : QAbstractButton(parent)
    , m_place(std::move(place))
{
    // Read from m_place, because the parameter has already been moved from.
    setText(m_place.title);
    setAccessibleName(m_place.title);
    setObjectName(QStringLiteral("placeTile:") + m_place.location);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(48);
}

void PlaceTile::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PlaceTile::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PlaceTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in from the edge keeps the 1 px border inside the widget and on whole pixels.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.setBrush(m_hovered || isDown() ? AppColors::surfaceHover() : AppColors::surface());
    painter.drawRoundedRect(card, 10, 10);
    const QColor tone = m_place.color.value_or(AppColors::accent());
    const QRectF badge(10, (height() - 30) / 2.0, 30, 30);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(tone, 0.14));
    painter.drawRoundedRect(badge, 8, 8);
    paintAppIcon(painter, m_place.icon, badge.adjusted(6, 6, -6, -6), tone);
    const QFont font = AppTextStyles::body().font;
    painter.setFont(font);
    painter.setPen(AppColors::textPrimary());
    // The badge ends at x = 40, so the title starts at 52 and stops 12 px before the right edge: a
    // 320 px wide tile leaves 256 px, and a longer title is elided.
    const QRectF textBox(badge.right() + 12, 0, width() - badge.right() - 24, height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(m_place.title, Qt::ElideRight, int(textBox.width())));
}

SegmentControl::SegmentControl(const QStringList& labels, QWidget* parent)
    : QWidget(parent)
    , m_labels(labels)
{
    setObjectName(QStringLiteral("segmentControl"));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(36);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(200);
    // Reached by Tab and switched with the arrows, not only by the mouse.
    setFocusPolicy(Qt::StrongFocus);
    describe();
}

// Changes the selection without emitting picked(), so code can sync the control without setting
// off its own handler. The range check for user input sits in pick(), so callers pass a valid
// index.
void SegmentControl::setCurrent(int index)
{
    if (index == m_current)
        return;
    m_current = index;
    describe();
    update();
}

void SegmentControl::describe()
{
    setAccessibleName(m_labels.value(m_current));
    setAccessibleDescription(QStringLiteral("Варианты: ") + m_labels.join(QStringLiteral(", ")));
}

void SegmentControl::pick(int index)
{
    // Arrow keys past either end arrive as -1 or the label count and are dropped, so the selection
    // doesn't wrap; choosing the current segment again emits nothing.
    if (index < 0 || index >= m_labels.size() || index == m_current)
        return;
    setCurrent(index);
    Q_EMIT picked(index);
}

QSize SegmentControl::sizeHint() const
{
    // The font and the 32 px of padding must match segmentRect(); the 8 is its 4 px margin at both
    // ends.
    const QFontMetrics metrics(AppTextStyles::bodySmall().font);
    int width = 8;
    for (const QString& label : m_labels)
        width += metrics.horizontalAdvance(label) + 32;
    return {width, 36};
}

QRectF SegmentControl::segmentRect(int index) const
{
    // Each segment is as wide as its label needs, the spare width shared evenly.
    const QFontMetricsF metrics(AppTextStyles::bodySmall().font);
    QList<double> widths;
    double total = 0;
    for (const QString& label : m_labels) {
        widths.append(metrics.horizontalAdvance(label) + 32);
        total += widths.last();
    }
    // Labels of 40 and 60 px need 72 and 92, together 164. At a width of 200, spare is (200 - 8 -
    // 164) / 2 = 14, so the segments get 86 and 106 px and end 4 px from the right edge. The
    // divisor is at least 1, so an empty label list doesn't divide by zero.
    const double spare = std::max(0.0, (width() - 8.0 - total) / std::max<qsizetype>(1, m_labels.size()));
    double left = 4;
    for (int i = 0; i < index; ++i)
        left += widths.at(i) + spare;
    return {left, 4, widths.value(index) + spare, height() - 8.0};
}

void SegmentControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(hasFocus() ? AppColors::accent() : AppColors::borderMuted(), 1));
    painter.setBrush(AppColors::surface());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    QFont font = AppTextStyles::bodySmall().font;
    for (int i = 0; i < m_labels.size(); ++i) {
        const QRectF box = segmentRect(i);
        const bool selected = i == m_current;
        if (selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::accentMuted());
            painter.drawRoundedRect(box, 7, 7);
        }
        font.setWeight(selected ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(selected ? AppColors::accent() : AppColors::textSecondary());
        painter.drawText(box, Qt::AlignCenter, m_labels.at(i));
    }
}

void SegmentControl::mousePressEvent(QMouseEvent* event)
{
    for (int i = 0; i < m_labels.size(); ++i) {
        if (segmentRect(i).contains(event->position())) {
            pick(i);
            return;
        }
    }
}

void SegmentControl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        pick(m_current - 1);
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        pick(m_current + 1);
        return;
    case Qt::Key_Home:
        pick(0);
        return;
    case Qt::Key_End:
        pick(int(m_labels.size()) - 1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// The border colour depends on focus, so gaining and losing it both repaint.
void SegmentControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void SegmentControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

} // namespace korvane
