/*
 * Appends scenes in the order of the calls; a repeated name adds another scene and replaces
 * nothing.
 */
#include "screenshot_registry.h"

namespace korvane {

void ScreenshotRegistry::add(const QString& name, std::function<void(ScreenshotStage& stage)> build)
{
    m_scenes.append(ScreenshotScene {name, std::move(build)});
}

} // namespace korvane
