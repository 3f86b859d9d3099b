/*
 * Draws the bar and sets the resize cursor, but handles no dragging: mouse events are left
 * unhandled here and pass on to the parent.
 */
#include "shared/widgets/sheet_grip.h"

#include "shared/theme/app_colors.h"

#include <QPainter>

namespace korvane {

namespace {

constexpr double kBarWidth = 36;
constexpr double kBarHeight = 4;

} // namespace

SheetGrip::SheetGrip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sheetGrip"));
    setFixedHeight(kHeight);
    setCursor(Qt::SizeVerCursor);
    setAccessibleName(QStringLiteral("Изменить высоту"));
}

void SheetGrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor bar = AppColors::textMuted();
    bar.setAlphaF(0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bar);
    // In the fixed height of 22 the bar starts at y 9; in a grip 360 wide it starts at x 162.
    painter.drawRoundedRect(QRectF((width() - kBarWidth) / 2, (height() - kBarHeight) / 2, kBarWidth, kBarHeight), 2, 2);
}

} // namespace korvane
