/*
 * Marks a push button as a form field for the style sheet and paints a chevron over it.
 */
#include "shared/widgets/field_button.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/app_icon.h"

#include <QPainter>

namespace korvane {

FieldButton::FieldButton(QWidget* parent)
    : QPushButton(parent)
{
    setProperty("field", true);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(44);
}

void FieldButton::paintEvent(QPaintEvent* event)
{
    // The base paints first, or its background would cover the chevron.
    QPushButton::paintEvent(event);
    QPainter painter(this);
    paintAppIcon(painter, AppIcon::ChevronDown, QRectF(width() - 26, (height() - 16) / 2.0, 16, 16),
                 AppColors::textMuted());
}

} // namespace korvane
