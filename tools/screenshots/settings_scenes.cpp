/*
 * Registers one scene for the settings root and one for each section, all shown through
 * ShellPreview by route.
 */
#include "settings_scenes.h"

#include "screenshot_registry.h"
#include "screenshot_stage.h"

#include "app/shell_preview.h"
#include "features/settings/domain/settings_section.h"

namespace korvane {

void registerSettingsScreenshotScenes(ScreenshotRegistry& registry)
{
    registry.add("settings", [](ScreenshotStage& stage) { stage.setScreen(new ShellPreview(QStringLiteral("/settings"))); });
    for (SettingsSection section : allSettingsSections()) {
        // The id serves twice: an id like "a-b" gives the scene name "settings_a_b" but keeps its
        // hyphen in the route "/settings/a-b".
        const QString id = settingsSectionId(section);
        registry.add(QStringLiteral("settings_") + QString(id).replace(QLatin1Char('-'), QLatin1Char('_')),
                     [id](ScreenshotStage& stage) { stage.setScreen(new ShellPreview(QStringLiteral("/settings/") + id)); });
    }
}

} // namespace korvane
