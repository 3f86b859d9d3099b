/*
 * Composes the scroll area style sheet around one theme colour, the handle's, which is read at the
 * moment of the call, so a string already handed out does not follow later theme changes.
 */
#include "shared/widgets/thin_scroll_area_style.h"

#include "shared/theme/app_colors.h"

namespace korvane {

QString thinScrollAreaStyle()
{
    return QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                          "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
                          "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 24px; }"
                          "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
                          "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
        .arg(AppColors::border().name());
}

} // namespace korvane
