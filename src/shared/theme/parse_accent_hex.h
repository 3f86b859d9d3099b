#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace korvane {

// "#RRGGBB" (either case; only the first "#" is removed, wherever it stands) as an
// opaque colour; anything but exactly six hexadecimal digits is none.
std::optional<QColor> parseAccentHex(const std::optional<QString>& text);

// The six upper-case digits RRGGBB of a colour, without "#".
QString hexDigitsOf(const QColor& color);

} // namespace korvane
