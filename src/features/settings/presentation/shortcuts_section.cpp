/*
 * Fills the cards of two settings sections, the shortcut bindings and the quick-add actions. The
 * first follows a live query of its own, the second the settings record passed on by the page, and
 * both send edits to a controller.
 */
#include "features/settings/application/settings_controller.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/presentation/quick_add_actions_setting.h"
#include "features/settings/presentation/settings_card.h"
#include "features/settings/presentation/settings_sections.h"
#include "shared/widgets/user_write.h"
#include "features/settings/presentation/shortcut_bindings_setting.h"

namespace korvane {

void addShortcutsSection(SettingsCard& card, SettingsPageContext& context)
{
    auto controller = context.scope.read(shortcutBindingsControllerProvider);
    auto* setting = new ShortcutBindingsSetting(*controller);
    // The widget holds only a reference to the controller, so the page has to own it.
    context.keep(controller);
    auto live = context.scope.read(shortcutBindingsProvider);
    // Captures the query as a raw pointer; the keep call below is what holds it. Until data is
    // there, the defaults are shown.
    const auto show = [setting, source = live.get()] {
        setting->setBindings(source->value().hasData() ? source->value().value() : defaultShortcutBindings());
    };
    QObject::connect(live.get(), &LiveQueryBase::changed, setting, show);
    show();
    context.keep(live);
    card.addChild(setting);
}

void addQuickAddSection(SettingsCard& card, SettingsPageContext& context)
{
    auto controller = context.scope.read(settingsControllerProvider);
    // The callback holds its own copy of the controller handle, so no keep call is needed.
    auto* setting = new QuickAddActionsSetting([controller, page = context.page](const QList<QuickAddAction>& actions) {
        runUserWrite(page, [&] { controller->setQuickAddActions(actions); });
    });
    context.onSettings([setting](const AppSettings& settings) { setting->setActions(settings.quickAddActions); });
    card.addChild(setting);
}

} // namespace korvane
