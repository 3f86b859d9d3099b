#include "features/display/domain/padded_text_sort.h"

#include "features/display/domain/lower_case_units.h"
#include "features/display/domain/padded_units.h"

#include <algorithm>
#include <tuple>

namespace korvane {

namespace {

// Below this many texts a range is sorted by whole comparisons.
constexpr ptrdiff_t kSmallRange = 16;

struct Range
{
    PaddedText* first;
    PaddedText* last;
    quint32 depth; // the units before it are equal across the range
    quint32 splits; // how many splits at this depth led to it
};

// Past this many splits at one depth a range is sorted by whole comparisons, so that
// no order of titles can make the splits quadratic.
quint32 splitLimit(size_t count)
{
    quint32 limit = 8;
    for (; count > 1; count /= 2)
        limit += 2;
    return limit;
}

// Four units from `depth` on; past a text's padding they read as zeros.
quint64 unitsAt(const char16_t* buffer, const PaddedText& text, quint32 depth)
{
    return depth < text.padded ? fourUnits(buffer + text.offset + depth) : 0;
}

void sortByComparison(PaddedText* first, PaddedText* last, quint32 depth, const char16_t* buffer)
{
    std::sort(first, last, [buffer, depth](const PaddedText& a, const PaddedText& b) {
        if (const int order =
                comparePaddedUnits(buffer + a.offset, buffer + b.offset, std::min(a.padded, b.padded), depth))
            return order < 0;
        return std::tie(a.length, a.tag) < std::tie(b.length, b.tag);
    });
}

// Every text of the range ends before its depth, so only lengths and tags are left.
// Only a range whose last units were zeros can be one.
bool allEnded(const Range& range)
{
    if (range.depth == 0 || range.first->padded > range.depth)
        return false;
    return std::all_of(range.first, range.last, [&range](const PaddedText& text) { return text.padded <= range.depth; });
}

quint64 medianOfThree(quint64 a, quint64 b, quint64 c)
{
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

} // namespace

// A three-way radix quicksort four units at a time: each range is split by the four
// units at its depth into less, equal and greater; the equal part goes on four units
// deeper. A work list instead of recursion keeps the stack flat.
PaddedText appendPaddedLowerCase(std::u16string& buffer, const QString& text, quint32 tag)
{
    const size_t offset = buffer.size();
    appendLowerCase(buffer, text);
    const size_t length = buffer.size() - offset;
    const size_t padded = std::max<size_t>(4, (length + 3) / 4 * 4);
    buffer.resize(offset + padded, u'\0');
    return {quint32(offset), quint32(padded), quint32(length), tag};
}

void sortPaddedTexts(std::vector<PaddedText>& texts, const char16_t* buffer)
{
    const quint32 limit = splitLimit(texts.size());
    std::vector<Range> work{{texts.data(), texts.data() + texts.size(), 0, 0}};
    while (!work.empty()) {
        const Range range = work.back();
        work.pop_back();
        if (range.last - range.first < kSmallRange || range.splits > limit) {
            sortByComparison(range.first, range.last, range.depth, buffer);
            continue;
        }
        const quint32 depth = range.depth;
        if (allEnded(range)) {
            std::sort(range.first, range.last, [](const PaddedText& a, const PaddedText& b) {
                return std::tie(a.length, a.tag) < std::tie(b.length, b.tag);
            });
            continue;
        }
        const quint64 pivot = medianOfThree(unitsAt(buffer, *range.first, depth),
                                            unitsAt(buffer, range.first[(range.last - range.first) / 2], depth),
                                            unitsAt(buffer, range.last[-1], depth));
        PaddedText* less = range.first;
        PaddedText* at = range.first;
        PaddedText* greater = range.last;
        while (at < greater) {
            const quint64 units = unitsAt(buffer, *at, depth);
            if (units < pivot)
                std::swap(*less++, *at++);
            else if (units > pivot)
                std::swap(*at, *--greater);
            else
                ++at;
        }
        work.push_back({range.first, less, depth, range.splits + 1});
        work.push_back({greater, range.last, depth, range.splits + 1});
        work.push_back({less, greater, depth + 4, 0});
    }
}

} // namespace korvane
