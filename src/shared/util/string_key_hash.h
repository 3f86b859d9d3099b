#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace korvane {

// A plain hash of a string's UTF-16 units taken eight bytes at a time, for the
// hash maps keyed by ids: tens of thousands of lookups per
// list or recalculation, where Qt's seeded string hash costs several times more.
// Two lanes take alternate words, so that the multiplications of a long id (a UUID
// is nine words) overlap instead of waiting on one another.
struct StringKeyHash
{
    std::size_t operator()(const QString& text) const noexcept
    {
        constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
        constexpr std::uint64_t kOtherMultiplier = 0xC2B2AE3D27D4EB4Full;
        const char* bytes = reinterpret_cast<const char*>(text.constData());
        std::size_t left = std::size_t(text.size()) * sizeof(char16_t);
        std::uint64_t hash = left * kMultiplier;
        std::uint64_t other = ~hash;
        const auto mix = [](std::uint64_t lane, std::uint64_t word, std::uint64_t multiplier) {
            lane = (lane ^ word) * multiplier;
            return lane ^ (lane >> 32);
        };
        while (left >= 16) {
            std::uint64_t words[2];
            std::memcpy(words, bytes, 16);
            hash = mix(hash, words[0], kMultiplier);
            other = mix(other, words[1], kOtherMultiplier);
            bytes += 16;
            left -= 16;
        }
        if (left >= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes, 8);
            hash = mix(hash, word, kMultiplier);
            bytes += 8;
            left -= 8;
        }
        if (left > 0) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes, left);
            other = mix(other, word, kOtherMultiplier);
        }
        hash ^= (other << 29) | (other >> 35);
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
            && (a.constData() == b.constData() || std::memcmp(a.constData(), b.constData(), std::size_t(a.size()) * sizeof(char16_t)) == 0);
    }
};

} // namespace korvane
