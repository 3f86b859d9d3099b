#pragma once

namespace korvane {

class ScreenshotRegistry;

// The members panel, the invite links section and form, the link dialogs and the
// join page in each of its faces.
void registerMembersScreenshotScenes(ScreenshotRegistry& registry);

} // namespace korvane
