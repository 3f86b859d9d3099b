/*
 * Paints a small flat button from an icon and a label, and fixes its size once from the label's
 * width in the button's own font. The constructor sets the text and font before it measures them.
 * sizeHint() and paintEvent() use the same paddings, so the two must change together. The enter
 * and leave handlers only set a flag and ask for a repaint.
 */
#include "features/tasks/presentation/calendar_create_button.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QFontMetrics>
#include <QPainter>

namespace korvane {

namespace {

constexpr int kSidePadding = 8;
constexpr int kGap = 6;
constexpr int kHeight = 32;

} // namespace

CalendarCreateButton::CalendarCreateButton(TaskGlyph glyph, int glyphSize, const QString& text, QColor color,
                                           QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
    , m_glyphSize(glyphSize)
    , m_color(std::move(color))
{
    setText(text);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    QFont font = AppTextStyles::caption().font;
    font.setWeight(QFont::DemiBold);
    setFont(font);
    // sizeHint() measures the text in the font, so both must be set by now; a later setText()
    // would not widen the button.
    setFixedSize(sizeHint());
}

QSize CalendarCreateButton::sizeHint() const
{
    return {kSidePadding + m_glyphSize + kGap + QFontMetrics(font()).horizontalAdvance(text()) + kSidePadding, kHeight};
}

void CalendarCreateButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keyboard focus gets the same fill as hover, since nothing else painted here marks it.
    if (m_hovered || hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(m_color, 0.12));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    // A 16 px icon spans 8 to 24 both ways, and the text then starts at 24 + 6 = 30.
    const QRectF glyph(kSidePadding, (height() - m_glyphSize) / 2.0, m_glyphSize, m_glyphSize);
    paintTaskGlyph(painter, m_glyph, glyph, m_color);
    painter.setFont(font());
    painter.setPen(m_color);
    painter.drawText(QRectF(glyph.right() + kGap, 0, width() - glyph.right() - kGap, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
}

void CalendarCreateButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CalendarCreateButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace korvane
