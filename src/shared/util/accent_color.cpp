/*
 * Builds accent colours from channels, packed values or text and writes them back as text. Each
 * factory forces the alpha byte to FF, so equality depends on red, green and blue alone.
 */
#include "shared/util/accent_color.h"

namespace korvane {

namespace {

constexpr quint32 kOpaque = 0xFF000000u;

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

AccentColor AccentColor::fromRgb(int red, int green, int blue)
{
    // The mask keeps the low byte rather than clamping: 256 becomes 0 and -1 becomes 255.
    return AccentColor(kOpaque | (quint32(red & 0xFF) << 16) | (quint32(green & 0xFF) << 8) | quint32(blue & 0xFF));
}

AccentColor AccentColor::fromArgb(quint32 argb)
{
    return AccentColor(kOpaque | argb);
}

std::optional<AccentColor> AccentColor::parseHex(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    QString digits = *text;
    const qsizetype hash = digits.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        digits.remove(hash, 1);
    if (digits.size() != 6)
        return std::nullopt;
    // The digits are checked one by one because toUInt also accepts "+12345", which has six
    // characters but five digits.
    for (QChar c : digits) {
        if (!isHexDigit(c))
            return std::nullopt;
    }
    return AccentColor(kOpaque | digits.toUInt(nullptr, 16));
}

QString AccentColor::hex() const
{
    return QLatin1Char('#') + QStringLiteral("%1").arg(m_argb & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace korvane
