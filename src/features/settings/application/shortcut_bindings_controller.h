#pragma once

#include "features/settings/application/settings_repository.h"
#include "features/settings/domain/app_shortcut_action.h"
#include "features/settings/domain/shortcut_binding.h"

namespace korvane {

// Changes the stored keyboard-shortcut overrides. Only bindings that differ from
// the default are stored. Conflicts between actions are refused by the recorder,
// not here.
class ShortcutBindingsController
{
public:
    explicit ShortcutBindingsController(SettingsRepository repository)
        : m_repository(std::move(repository))
    {
    }

    void setBinding(AppShortcutAction action, const ShortcutBinding& binding) const;
    void resetBinding(AppShortcutAction action) const;
    void resetAll() const;

private:
    SettingsRepository m_repository;
};

} // namespace korvane
