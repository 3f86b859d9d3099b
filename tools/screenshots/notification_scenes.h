#pragma once

namespace korvane {

class ScreenshotRegistry;

// The mentions inbox and the notification centre, filled and empty.
void registerNotificationScreenshotScenes(ScreenshotRegistry& registry);

} // namespace korvane
