#pragma once

#include <QColor>
#include <QFont>

namespace korvane::shellstyle {

// The colour tokens the shell paints with, read at paint time so theme and accent
// changes reach every frame.
QColor bg();
QColor bgElevated();
QColor sidebar();
QColor sidebarHover();
QColor surfaceHover();
QColor border();
QColor textPrimary();
QColor textSecondary();
QColor textMuted();
QColor accent();
QColor accentMuted();
QColor danger();
bool isDark();

QFont sidebarItemFont();
QFont captionFont();
QFont sectionTitleFont();
QFont titleFont();

} // namespace korvane::shellstyle
