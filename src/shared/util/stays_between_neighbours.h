#pragma once

#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace korvane {

// Whether the row at `at` of a list sorted by `keys` can take `key` and keep its
// place: it still sorts after the row before it and before the row after it.
template<typename Key>
bool staysBetweenNeighbours(const std::vector<Key>& keys, qsizetype at, const Key& key)
{
    return (at == 0 || keys[size_t(at - 1)] < key) && (at + 1 == qsizetype(keys.size()) || key < keys[size_t(at + 1)]);
}

} // namespace korvane
