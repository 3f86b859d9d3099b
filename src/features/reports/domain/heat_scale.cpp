/*
 * Turns completion counts into stepped heatmap shades: 3 of a maximum of 10 is 0.3, above 0.25, so
 * its opacity is 0.5.
 */
#include "features/reports/domain/heat_scale.h"

#include <algorithm>
#include <cmath>

namespace korvane {

double heatOpacity(int count, int max)
{
    if (count <= 0)
        return 0;
    if (max <= 0)
        return 0.3;
    const double ratio = static_cast<double>(count) / max;
    if (ratio <= 0.25)
        return 0.3;
    if (ratio <= 0.5)
        return 0.5;
    if (ratio <= 0.75)
        return 0.72;
    return 1.0;
}

QList<int> heatLegendValues(int max)
{
    // A maximum of 10 gives 0, 1, 4, 10.
    return {0, 1, std::max(2, static_cast<int>(std::lround(max * 0.4))), max};
}

} // namespace korvane
