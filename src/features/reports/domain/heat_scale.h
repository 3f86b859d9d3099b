#pragma once

#include <QList>

namespace korvane {

// How strongly the heatmap shades a day: 0 for no completions (the surface colour),
// else the accent's opacity by the share of the year's busiest day.
double heatOpacity(int count, int max);

// The legend's four sample counts: 0, 1, the larger of 2 and 40 % of the maximum, the maximum.
QList<int> heatLegendValues(int max);

} // namespace korvane
