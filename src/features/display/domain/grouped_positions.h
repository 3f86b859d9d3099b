#pragma once

#include <QString>

#include <vector>

namespace korvane {

// One group of a grouped list or one board column, as the positions of its tasks in
// the list it was made from: a screen builds its rows from them without a copy of
// every task in between.
struct GroupedPositions
{
    QString title;
    std::vector<qsizetype> positions;
    bool operator==(const GroupedPositions&) const = default;
};

} // namespace korvane
