/*
 * Fits the requested connection and stream counts under the process's soft open-file limit, after
 * setting kReserved descriptors aside. The overloads that take the limit as an argument do the
 * arithmetic without asking the system.
 */
#include "local_backend/descriptor_budget.h"

#include <sys/resource.h>

#include <algorithm>

namespace korvane {

namespace {

long long openFileLimit()
{
    rlimit limit{};
    // A limit that cannot be read is treated like no limit.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    return static_cast<long long>(limit.rlim_cur);
}

} // namespace

int DescriptorBudget::connectionCap(int requested, long long openFileLimit)
{
    if (openFileLimit < 0)
        return requested;
    // A limit of 256 leaves 224 of 256 requested, and a limit of 20 still gives 1. The request
    // must be at least 1, as clamp needs ordered bounds.
    return int(std::clamp<long long>(openFileLimit - kReserved, 1, requested));
}

DescriptorBudget::Caps DescriptorBudget::caps(int connections, int streams)
{
    return caps(connections, streams, openFileLimit());
}

DescriptorBudget::Caps DescriptorBudget::caps(int connections, int streams, long long openFileLimit)
{
    const long long asked = static_cast<long long>(connections) + streams;
    const long long available = openFileLimit - kReserved;
    if (openFileLimit < 0 || asked <= available)
        return {connections, streams};
    // With 256 of each asked and a limit of 256, 224 are available: 224 * 256 / 512 gives 112
    // connections, and streams take the other 112.
    const long long forConnections = std::clamp<long long>(available * connections / asked, 1, connections);
    const long long forStreams = std::clamp<long long>(available - forConnections, 1, streams);
    return {int(forConnections), int(forStreams)};
}

} // namespace korvane
