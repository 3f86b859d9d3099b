#pragma once

namespace korvane {

// How many connections the backend may hold open at once: what was asked for, but
// always leaving descriptors below the process's open-file limit for its data
// file, its journal, the listening socket and the files it serves. Without that,
// connections would use up the descriptors before the cap refused any.
class DescriptorBudget
{
public:
    static constexpr long long kReserved = 32;

    struct Caps
    {
        int connections = 0;
        int streams = 0;
    };

    // The connections left for a given soft open-file limit (negative: unlimited).
    static int connectionCap(int requested, long long openFileLimit);
    // Request connections and sync streams as asked when both fit; else what fits,
    // shared in proportion to what was asked (at least one of each).
    static Caps caps(int connections, int streams);
    static Caps caps(int connections, int streams, long long openFileLimit);
};

} // namespace korvane
