#pragma once

#include <QString>

#include <optional>

namespace korvane {

// The user's accent colour: always fully opaque, kept as 0xAARRGGBB so that the
// theme can hand it to QColor::fromRgba without this layer needing QtGui.
class AccentColor
{
public:
    static AccentColor fromRgb(int red, int green, int blue);
    // The alpha is dropped: accents are always opaque.
    static AccentColor fromArgb(quint32 argb);
    // "#RRGGBB" in either case; the first "#" may stand anywhere or be missing.
    // Anything but exactly six hexadecimal digits is none.
    static std::optional<AccentColor> parseHex(const std::optional<QString>& text);

    quint32 argb() const { return m_argb; }
    int red() const { return int((m_argb >> 16) & 0xFF); }
    int green() const { return int((m_argb >> 8) & 0xFF); }
    int blue() const { return int(m_argb & 0xFF); }
    // "#14B8A6": upper-case digits, no alpha.
    QString hex() const;

    bool operator==(const AccentColor&) const = default;

private:
    explicit AccentColor(quint32 argb)
        : m_argb(argb)
    {
    }

    quint32 m_argb;
};

} // namespace korvane
