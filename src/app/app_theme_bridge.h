#pragma once

#include <QColor>

#include <optional>

namespace korvane {

// Applies the window's theme for a brightness and the user's accent.
void applyAppTheme(bool dark, const std::optional<QColor>& accent);

} // namespace korvane
