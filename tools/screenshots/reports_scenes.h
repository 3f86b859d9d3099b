#pragma once

namespace korvane {

class ScreenshotRegistry;

// The reports screen: the activity feed with a month of entries, the statistics,
// a detail sheet, the heatmap and the filter pickers.
void registerReportsScreenshotScenes(ScreenshotRegistry& registry);

} // namespace korvane
