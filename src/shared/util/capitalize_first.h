#pragma once

#include <QString>

namespace korvane {

// The text with its first UTF-16 unit upper-cased ("понедельник" → "Понедельник").
QString capitalizeFirst(const QString& text);

} // namespace korvane
