#pragma once

namespace korvane {

class ScreenshotRegistry;

// The settings overview and every settings section, inside the whole window.
void registerSettingsScreenshotScenes(ScreenshotRegistry& registry);

} // namespace korvane
