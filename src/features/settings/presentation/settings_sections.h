#pragma once

#include "features/settings/domain/app_settings.h"

#include <functional>
#include <memory>

class QWidget;

namespace korvane {

class ProviderScope;
class SettingsCard;

// What a section's blocks need of their page: the window's providers, a place to
// show messages, and the stream of stored settings (blocks show only what it says).
struct SettingsPageContext
{
    ProviderScope& scope;
    QWidget* page;
    // Calls `apply` with every new settings record, the current one first.
    std::function<void(std::function<void(const AppSettings&)> apply)> onSettings;
    // Keeps a source alive as long as the page.
    std::function<void(std::shared_ptr<void> source)> keep;
};

void addAppearanceSection(SettingsCard& card, SettingsPageContext& context);
void addSyncSection(SettingsCard& card, SettingsPageContext& context);
void addNotificationsSection(SettingsCard& card, SettingsPageContext& context);
void addShortcutsSection(SettingsCard& card, SettingsPageContext& context);
void addDefaultsSection(SettingsCard& card, SettingsPageContext& context);
void addQuickAddSection(SettingsCard& card, SettingsPageContext& context);
void addAutomationSection(SettingsCard& card, SettingsPageContext& context);
void addAboutSection(SettingsCard& card, SettingsPageContext& context);

} // namespace korvane
