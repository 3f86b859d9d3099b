#include "local_backend/descriptor_budget.h"

#include <sys/resource.h>

#include <algorithm>

namespace korvane {

int DescriptorBudget::connectionCap(int requested)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return connectionCap(requested, -1);
    return connectionCap(requested, static_cast<long long>(limit.rlim_cur));
}

int DescriptorBudget::connectionCap(int requested, long long openFileLimit)
{
    if (openFileLimit < 0)
        return requested;
    return int(std::clamp<long long>(openFileLimit - kReserved, 1, requested));
}

} // namespace korvane
