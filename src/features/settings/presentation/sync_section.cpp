/*
 * Fills the sync section with an optional status view and a switch that pauses syncing. The toggle
 * handler only writes the new value through the controller. The switch state, icon and subtitle
 * are set by the callback on the settings record, so they follow what is stored and not the click.
 */
#include "features/settings/application/settings_controller.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/presentation/settings_card.h"
#include "features/settings/presentation/settings_row.h"
#include "features/settings/presentation/settings_section_hooks.h"
#include "features/settings/presentation/settings_sections.h"
#include "shared/widgets/user_write.h"

namespace korvane {

void addSyncSection(SettingsCard& card, SettingsPageContext& context)
{
    // The view comes from a hook; when none is set, the card holds just the switch.
    if (const auto hooks = context.scope.read(settingsSectionHooksProvider); hooks->syncStatusView)
        card.addChild(hooks->syncStatusView(context.scope));

    auto controller = context.scope.read(settingsControllerProvider);
    auto* pause = new SettingsSwitchRow(AppIcon::Sync, QStringLiteral("Пауза синхронизации"));
    pause->setObjectName(QStringLiteral("syncPauseSwitch"));
    QObject::connect(pause, &SettingsSwitchRow::toggleRequested, pause, [pause, controller](bool paused) {
        // The window's root state connects or disconnects the sync client on the stored value.
        runUserWrite(pause, [&] { controller->setSyncPaused(paused); });
    });
    // This callback runs again and again on the same row, so both branches set the icon and the
    // subtitle. Leaving one out would keep the text or icon of the previous state.
    context.onSettings([pause](const AppSettings& settings) {
        pause->setOn(settings.syncPaused);
        if (settings.syncPaused) {
            pause->setIcon(AppIcon::PauseCircle);
            pause->setSubtitle(QStringLiteral("Обмен с сервером остановлен. Изменения сохраняются локально и отправятся "
                                              "после включения."));
        } else {
            pause->setIcon(AppIcon::Sync);
            pause->setSubtitle(QStringLiteral("Временно остановить обмен с сервером - например, на мобильном интернете. "
                                              "Всё продолжает работать локально."));
        }
    });
    card.addChild(pause);
}

} // namespace korvane
