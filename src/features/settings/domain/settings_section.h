#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// The pages under "/settings/<id>".
enum class SettingsSection
{
    Appearance,
    Sync,
    Notifications,
    Shortcuts,
    Defaults,
    QuickAdd,
    Automation,
    About,
};

QList<SettingsSection> allSettingsSections();
// The location segment: "appearance", …, "quick-add", …
QString settingsSectionId(SettingsSection section);
QString settingsSectionTitle(SettingsSection section);
// Exact, case-sensitive match of the id; none for anything else.
std::optional<SettingsSection> settingsSectionFromId(const QString& id);

} // namespace korvane
