#pragma once

namespace korvane {

class ScreenshotRegistry;

// The sign-in, code, profile, sync and update scenes.
void registerAccountScreenshotScenes(ScreenshotRegistry& registry);

} // namespace korvane
