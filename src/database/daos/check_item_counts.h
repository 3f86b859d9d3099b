#pragma once

namespace korvane {

// Progress of one task's live check items.
struct CheckItemCounts
{
    int done = 0;
    int total = 0;
    bool operator==(const CheckItemCounts&) const = default;
};

} // namespace korvane
