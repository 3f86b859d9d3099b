#pragma once

#include <QString>

#include <cstddef>

namespace korvane {

// A plain FNV-1a hash of a string's UTF-16 units, for the statistics' hash maps
// keyed by ids: tens of thousands of lookups per recalculation, where Qt's seeded
// string hash costs several times more.
struct StringKeyHash
{
    std::size_t operator()(const QString& text) const noexcept
    {
        std::size_t hash = 14695981039346656037ull;
        const ushort* unit = text.utf16();
        for (qsizetype i = 0; i < text.size(); ++i) {
            hash ^= unit[i];
            hash *= 1099511628211ull;
        }
        return hash;
    }
};

} // namespace korvane
