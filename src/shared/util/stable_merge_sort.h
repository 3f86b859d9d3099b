#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace korvane {

// A stable merge sort that is safe for any comparison, also one that is not a strict
// weak order (std::sort and std::stable_sort are undefined for those, and may read
// outside the range). It only ever compares the heads of two neighbouring runs, so
// it always ends with a permutation of the input, and the same input always gives the
// same result. Where the comparison is consistent it sorts as usual.
template<typename T, typename Less>
void stableMergeSort(std::vector<T>& items, Less less)
{
    const std::size_t size = items.size();
    std::vector<T> buffer(size);
    for (std::size_t width = 1; width < size; width *= 2) {
        for (std::size_t left = 0; left < size; left += 2 * width) {
            const std::size_t middle = std::min(left + width, size);
            const std::size_t right = std::min(left + 2 * width, size);
            std::size_t a = left;
            std::size_t b = middle;
            std::size_t out = left;
            while (a < middle && b < right)
                buffer[out++] = less(items[b], items[a]) ? items[b++] : items[a++];
            while (a < middle)
                buffer[out++] = items[a++];
            while (b < right)
                buffer[out++] = items[b++];
        }
        items.swap(buffer);
    }
}

} // namespace korvane
