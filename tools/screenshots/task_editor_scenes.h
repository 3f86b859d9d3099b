#pragma once

namespace korvane {

class ScreenshotRegistry;

// The task editor: the panel (empty, full, with a conflict), the quick-add form, each
// picker and, at the phone size, the mobile detail in its sheet.
void registerTaskEditorScreenshotScenes(ScreenshotRegistry& registry);

} // namespace korvane
