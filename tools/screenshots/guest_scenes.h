#pragma once

namespace korvane {

class ScreenshotRegistry;

// The guest-links page in its states, the guest-link form and the new-link dialog.
void registerGuestScreenshotScenes(ScreenshotRegistry& registry);

} // namespace korvane
