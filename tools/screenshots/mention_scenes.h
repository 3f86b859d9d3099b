#pragma once

namespace korvane {

class ScreenshotRegistry;

// The comment composer of a shared task while "@" is being typed: the people of the
// project offered as suggestions.
void registerMentionScreenshotScenes(ScreenshotRegistry& registry);

} // namespace korvane
