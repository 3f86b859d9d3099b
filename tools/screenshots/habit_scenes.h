#pragma once

namespace korvane {

class ScreenshotRegistry;

// The habits table, a habit's detail with a year of marks, the form and the sheets.
void registerHabitScreenshotScenes(ScreenshotRegistry& registry);

} // namespace korvane
