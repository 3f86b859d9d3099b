/*
 * Draws 16 random bytes, stamps the UUID version and variant bits on them and formats them as
 * text.
 */
#include "database/uuid.h"

#include <QRandomGenerator>

#include <array>

namespace korvane {

QString newUuid()
{
    std::array<quint32, 4> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    std::array<quint8, 16> bytes;
    // Takes each word's lowest byte first: byte 5 is bits 8 to 15 of words[1].
    for (int i = 0; i < 16; ++i)
        bytes[i] = quint8(words[i / 4] >> ((i % 4) * 8));
    // Forces the high nibble to 4: 0xFF becomes 0x4F.
    bytes[6] = (bytes[6] & 0x0F) | 0x40;
    bytes[8] = (bytes[8] & 0x3F) | 0x80;

    static constexpr char kHex[] = "0123456789abcdef";
    QString text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += QLatin1Char('-');
        text += QLatin1Char(kHex[bytes[i] >> 4]);
        text += QLatin1Char(kHex[bytes[i] & 0x0F]);
    }
    return text;
}

} // namespace korvane
