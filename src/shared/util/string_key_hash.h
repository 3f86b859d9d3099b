#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace korvane {

// A plain hash of a string's UTF-16 units taken eight bytes at a time, for the
// hash maps keyed by ids: tens of thousands of lookups per
// list or recalculation, where Qt's seeded string hash costs several times more.
struct StringKeyHash
{
    std::size_t operator()(const QString& text) const noexcept
    {
        constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
        const char* bytes = reinterpret_cast<const char*>(text.utf16());
        std::size_t left = std::size_t(text.size()) * sizeof(char16_t);
        std::uint64_t hash = left * kMultiplier;
        while (left >= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes, 8);
            hash = (hash ^ word) * kMultiplier;
            hash ^= hash >> 32;
            bytes += 8;
            left -= 8;
        }
        if (left > 0) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes, left);
            hash = (hash ^ word) * kMultiplier;
            hash ^= hash >> 32;
        }
        // Every input bit reaches every output bit (MurmurHash3's finaliser).
        hash ^= hash >> 33;
        hash *= 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 33;
        hash *= 0xC4CEB9FE1A85EC53ull;
        hash ^= hash >> 33;
        return std::size_t(hash);
    }
};

// Equality of two strings by their UTF-16 units, inlined: the same answer as
// QString's operator== without a call into the library for every match.
struct StringKeyEqual
{
    bool operator()(const QString& a, const QString& b) const noexcept
    {
        return a.size() == b.size()
            && (a.constData() == b.constData() || std::memcmp(a.utf16(), b.utf16(), std::size_t(a.size()) * sizeof(char16_t)) == 0);
    }
};

} // namespace korvane
