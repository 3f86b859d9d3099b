#pragma once

namespace korvane {

class ScreenshotRegistry;

// The projects grid, a project with sections, note and progress, its menu, the
// labels, and the template gallery and editor.
void registerProjectScreenshotScenes(ScreenshotRegistry& registry);

} // namespace korvane
