#pragma once

#include <QtGlobal>

#include <array>
#include <vector>

namespace korvane {

// A number with the order of a signed one, for stableRadixSort.
constexpr quint64 radixKey(qint64 value)
{
    return quint64(value) ^ (quint64(1) << 63);
}

// Sorts the items by their unsigned keys, equal keys keeping their order: a byte at a
// time from the lowest, skipping the bytes all keys share. Costs a few passes over
// the items instead of a comparison per item and level.
template<typename Item>
void stableRadixSort(std::vector<Item>& items, quint64 (*keyOf)(const Item&))
{
    constexpr int kBytes = 8;
    std::array<std::array<size_t, 256>, kBytes> counts{};
    for (const Item& item : items) {
        const quint64 key = keyOf(item);
        for (int byte = 0; byte < kBytes; ++byte)
            ++counts[byte][(key >> (8 * byte)) & 0xFF];
    }
    std::vector<Item> buffer(items.size());
    for (int byte = 0; byte < kBytes; ++byte) {
        std::array<size_t, 256>& count = counts[byte];
        bool shared = false;
        for (const size_t n : count)
            shared = shared || n == items.size();
        if (shared)
            continue;
        size_t start = 0;
        for (size_t& n : count) {
            const size_t here = n;
            n = start;
            start += here;
        }
        for (const Item& item : items)
            buffer[count[(keyOf(item) >> (8 * byte)) & 0xFF]++] = item;
        items.swap(buffer);
    }
}

} // namespace korvane
