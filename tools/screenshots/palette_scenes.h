#pragma once

namespace korvane {

class ScreenshotRegistry;

// The command palette, the filters and search pages, the display panel and the
// quick-add syntax help.
void registerPaletteScreenshotScenes(ScreenshotRegistry& registry);

} // namespace korvane
