/*
 * Edits the single settings text that holds all shortcut overrides, carrying the other actions'
 * entries along by changing it inside modifyValue's transaction.
 */
#include "features/settings/application/shortcut_bindings_controller.h"

#include "features/settings/domain/settings_keys.h"
#include "features/settings/domain/shortcut_bindings.h"

namespace korvane {

void ShortcutBindingsController::setBinding(AppShortcutAction action, const ShortcutBinding& binding) const
{
    m_repository.modifyValue(kShortcutBindingsKey, [&](const std::optional<QString>& stored) {
        OrderedJsonObject overrides = readShortcutOverrides(stored);
        // Choosing the default deletes the entry instead of storing a copy, so the action follows
        // the default again.
        if (binding == defaultShortcutBinding(action))
            overrides.remove(appShortcutActionName(action));
        else
            overrides.insert(appShortcutActionName(action), binding.toJson());
        return encodeShortcutOverrides(overrides);
    });
}

void ShortcutBindingsController::resetBinding(AppShortcutAction action) const
{
    m_repository.modifyValue(kShortcutBindingsKey, [&](const std::optional<QString>& stored) {
        OrderedJsonObject overrides = readShortcutOverrides(stored);
        overrides.remove(appShortcutActionName(action));
        return encodeShortcutOverrides(overrides);
    });
}

void ShortcutBindingsController::resetAll() const
{
    // A plain write is enough here, since the new text does not depend on the old one.
    m_repository.writeValue(kShortcutBindingsKey, QString());
}

} // namespace korvane
