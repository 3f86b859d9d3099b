#include "features/display/domain/lower_case_units.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Lanes whose unit is below `bound`, unsigned: SSE2 compares 16-bit lanes as signed,
// so both sides are moved by 0x8000 first.
inline __m128i unitsBelow(__m128i units, char16_t bound)
{
    const __m128i flip = _mm_set1_epi16(short(0x8000));
    return _mm_cmplt_epi16(_mm_xor_si128(units, flip), _mm_set1_epi16(short(bound ^ 0x8000)));
}

// Lanes whose unit lies in [first, first + count).
inline __m128i unitsIn(__m128i units, char16_t first, char16_t count)
{
    return unitsBelow(_mm_sub_epi16(units, _mm_set1_epi16(short(first))), count);
}

// fastLower on eight units at once while all of them are fast; returns how many
// units it wrote (a multiple of eight).
qsizetype lowerEightAtATime(const char16_t* units, qsizetype size, char16_t* to)
{
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i fast = _mm_or_si128(unitsBelow(block, 0x80), unitsIn(block, 0x0400, 0x60));
        if (_mm_movemask_epi8(fast) != 0xFFFF)
            break;
        const __m128i latin = _mm_and_si128(unitsIn(block, u'A', 26), _mm_set1_epi16(32));
        const __m128i cyrillic = _mm_and_si128(unitsIn(block, 0x0410, 0x20), _mm_set1_epi16(0x20));
        const __m128i cyrillicExtra = _mm_and_si128(unitsIn(block, 0x0400, 0x10), _mm_set1_epi16(0x50));
        const __m128i lower = _mm_add_epi16(block, _mm_or_si128(latin, _mm_or_si128(cyrillic, cyrillicExtra)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), lower);
    }
    return i;
}
#else
qsizetype lowerEightAtATime(const char16_t*, qsizetype, char16_t*)
{
    return 0;
}
#endif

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
    qsizetype i = lowerEightAtATime(units, size, to);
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
