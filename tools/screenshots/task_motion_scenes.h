#pragma once

namespace korvane {

class ScreenshotRegistry;

// Rows with avatar pictures, and rows caught part-way through their animations.
void registerTaskMotionScreenshotScenes(ScreenshotRegistry& registry);

} // namespace korvane
