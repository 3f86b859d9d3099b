#pragma once

#include <QString>

#include <string>

namespace korvane {

// Appends the Unicode lower-case mapping of `text` (what QString::toLower gives)
// without making a string of it. A lone surrogate unit is kept as it is, where
// QString::toLower sometimes gives U+FFFD for it.
void appendLowerCase(std::u16string& out, const QString& text);

} // namespace korvane
