#include "features/display/domain/lower_case_units.h"

namespace korvane {

namespace {

constexpr char16_t kDottedCapitalI = 0x0130;

// ASCII and the basic Cyrillic block: units that lower-case to one unit by a rule.
inline bool isFast(char16_t unit)
{
    return unit < 0x80 || (unit >= 0x0400 && unit <= 0x045F);
}

// The lower case of a unit for which isFast holds.
inline char16_t fastLower(char16_t unit)
{
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit;
    // Cyrillic capitals map one to one: А–Я to а–я, Ѐ–Џ to ѐ–џ.
    if (unit >= 0x0410 && unit <= 0x042F)
        return char16_t(unit + 0x20);
    if (unit >= 0x0400 && unit <= 0x040F)
        return char16_t(unit + 0x50);
    return unit; // already lower case: а–я, ѐ–џ
}

} // namespace

// Code point by code point. Titles are mostly ASCII and Cyrillic: those units are
// written straight into room made for the whole text, and the first other unit hands
// the rest to the general path. Only U+0130 lower-cases to two code points; a text
// holding it is lowered whole.
void appendLowerCase(std::u16string& out, const QString& text)
{
    const size_t start = out.size();
    const qsizetype size = text.size();
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    out.resize(start + size_t(size));
    char16_t* to = out.data() + start;
    qsizetype i = 0;
    for (; i < size && isFast(units[i]); ++i)
        to[i] = fastLower(units[i]);
    if (i == size)
        return;
    out.resize(start + size_t(i));
    for (; i < size; ++i) {
        const char16_t unit = units[i];
        if (isFast(unit)) {
            out.push_back(fastLower(unit));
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
