/*
 * Converts between text and QColor by way of AccentColor, so its rules on digits, opacity and
 * upper case apply in both directions.
 */
#include "shared/theme/parse_accent_hex.h"

#include "shared/util/accent_color.h"

namespace korvane {

std::optional<QColor> parseAccentHex(const std::optional<QString>& text)
{
    const auto accent = AccentColor::parseHex(text);
    if (!accent)
        return std::nullopt;
    return QColor::fromRgba(accent->argb());
}

QString hexDigitsOf(const QColor& color)
{
    return AccentColor::fromArgb(color.rgba()).hex().mid(1);
}

} // namespace korvane
