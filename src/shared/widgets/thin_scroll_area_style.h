#pragma once

#include <QString>

namespace korvane {

// A transparent scroll area with a thin rounded scroll bar, for the navigation lists.
QString thinScrollAreaStyle();

} // namespace korvane
