/*
 * Lets QComboBox paint itself first, then draws a 16-pixel chevron on top, centred vertically and
 * ending 10 pixels from the right edge.
 */
#include "shared/widgets/choice_combo.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/app_icon.h"

#include <QPainter>

namespace korvane {

void ChoiceCombo::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    QPainter painter(this);
    paintAppIcon(painter, AppIcon::ChevronDown, QRectF(width() - 26, (height() - 16) / 2.0, 16, 16),
                 AppColors::textMuted());
}

} // namespace korvane
