#pragma once

#include <QString>
#include <QtGlobal>

namespace korvane {

// A project's colour text as ARGB: "#RRGGBB" opaque, "AARRGGBB" with its alpha, a
// leading "#" optional; empty or any other length gives the default green.
quint32 projectTagColor(const QString& text);

} // namespace korvane
