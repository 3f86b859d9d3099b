/*
 * Paints one title on an otherwise empty page; the widget's width at each paint picks the wide or
 * the narrow layout.
 */
#include "features/shell/presentation/route_placeholder_page.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QPainter>

namespace korvane {

RoutePlaceholderPage::RoutePlaceholderPage(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
{
    setObjectName(QStringLiteral("routePage"));
    setAccessibleName(title);
}

void RoutePlaceholderPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The list screens' frame: 56 above from 900 px, else 24 above and 16 at the sides.
    const bool wide = width() >= 900;
    const int top = wide ? 56 : 24;
    const int side = wide ? 0 : 16;
    QFont font = AppTextStyles::pageTitle().font;
    font.setPixelSize(AppTextStyles::scaled(wide ? 26 : 22));
    painter.setFont(font);
    painter.setPen(AppColors::textPrimary());
    // At 1000 px the title box is 760 wide and starts at 120; at 400 px it is 400 - 2 * 16 = 368
    // wide and starts at 16.
    const int contentWidth = std::min(760, width() - 2 * side);
    const int left = wide ? std::max(0, (width() - contentWidth) / 2) : side;
    painter.drawText(QRect(left, top, contentWidth, 40), Qt::AlignLeft | Qt::AlignVCenter, m_title);
}

} // namespace korvane
