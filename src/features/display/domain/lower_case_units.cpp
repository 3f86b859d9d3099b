#include "features/display/domain/lower_case_units.h"

namespace korvane {

// Code point by code point, ASCII and Cyrillic on a short path.
// Only U+0130 lower-cases to two code points; a text holding it is lowered whole.
void appendLowerCase(std::u16string& out, const QString& text)
{
    constexpr char16_t kDottedCapitalI = 0x0130;
    const size_t start = out.size();
    const qsizetype size = text.size();
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            out.push_back(unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit);
            continue;
        }
        // Cyrillic capitals map one to one: А–Я to а–я, Ѐ–Џ to ѐ–џ.
        if (unit >= 0x0410 && unit <= 0x042F) {
            out.push_back(char16_t(unit + 0x20));
            continue;
        }
        if (unit >= 0x0400 && unit <= 0x040F) {
            out.push_back(char16_t(unit + 0x50));
            continue;
        }
        if (unit >= 0x0430 && unit <= 0x045F) { // already lower case: а–я, ѐ–џ
            out.push_back(unit);
            continue;
        }
        if (unit == kDottedCapitalI) {
            out.resize(start);
            const QString lower = text.toLower();
            out.append(reinterpret_cast<const char16_t*>(lower.utf16()), size_t(lower.size()));
            return;
        }
        char32_t point = unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]))
            point = QChar::surrogateToUcs4(unit, units[++i]);
        const char32_t lower = QChar::toLower(point);
        if (QChar::requiresSurrogates(lower)) {
            out.push_back(QChar::highSurrogate(lower));
            out.push_back(QChar::lowSurrogate(lower));
        } else {
            out.push_back(char16_t(lower));
        }
    }
}

} // namespace korvane
