/*
 * Paints a clickable card with a title, one large number and a subtitle, stacked by hand from font
 * metrics instead of child widgets. The number is kept as text, so valueText() returns exactly
 * what is painted. setData() swaps the figures in place and schedules a repaint, while a click
 * runs the callback given at construction.
 */
#include "features/reports/presentation/stat_card.h"

#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon.h"

#include <QMouseEvent>
#include <QPainter>

namespace korvane {

StatCard::StatCard(const QString& name, const QString& title, int value, const QString& subtitle, AppColorToken valueTone,
                   std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_value(QString::number(value))
    , m_subtitle(subtitle)
    , m_tone(valueTone)
    , m_onTap(std::move(onTap))
{
    setObjectName(name);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint on enter and leave, which the underMouse() check in paintEvent() relies on
    // for the hover colour.
    setAttribute(Qt::WA_Hover);
    setMinimumHeight(112);
}

// The title and the tap callback stay as constructed, so a card can be refreshed but not reused
// for another number.
void StatCard::setData(int value, const QString& subtitle, AppColorToken valueTone)
{
    m_value = QString::number(value);
    m_subtitle = subtitle;
    m_tone = valueTone;
    update();
}

void StatCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.setBrush(underMouse() ? AppColors::surfaceHover() : AppColors::bgElevated());
    // The half-pixel inset centres the 1 px outline on whole pixels and keeps it inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    const AppTextStyle caption = AppTextStyles::caption();
    painter.setFont(caption.font);
    painter.setPen(caption.color());
    // Of the 48 px held back, 16 are the left margin and 32 belong to the chevron.
    painter.drawText(QRect(16, 14, width() - 48, caption.lineHeightPx()), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    paintAppIcon(painter, AppIcon::ChevronRight, QRectF(width() - 32, 13, 16, 16), AppColors::textMuted());
    QFont big = AppTextStyles::display().font;
    big.setPixelSize(AppTextStyles::scaled(30));
    big.setWeight(QFont::Bold);
    painter.setFont(big);
    painter.setPen(AppColors::color(m_tone));
    // Each row starts where the one above ends: with a caption line of 16 px the value begins at
    // 14 + 16 + 6 = 36.
    const int valueTop = 14 + caption.lineHeightPx() + 6;
    const int valueHeight = QFontMetrics(big).height();
    painter.drawText(QRect(16, valueTop, width() - 32, valueHeight), Qt::AlignLeft | Qt::AlignVCenter, m_value);
    const AppTextStyle small = AppTextStyles::bodySmall();
    painter.setFont(small.font);
    painter.setPen(AppColors::textMuted());
    painter.drawText(QRect(16, valueTop + valueHeight + 2, width() - 32, small.lineHeightPx()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(small.font).elidedText(m_subtitle, Qt::ElideRight, width() - 32));
}

void StatCard::mouseReleaseEvent(QMouseEvent* event)
{
    // The pressed widget also receives a release outside its bounds, so dragging off the card
    // cancels the tap.
    if (rect().contains(event->position().toPoint()))
        tap();
}

} // namespace korvane
