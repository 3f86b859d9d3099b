/*
 * Ties each settings page to an id for its location and a title for display. The id is turned back
 * into a page by walking allSettingsSections() and comparing ids, so a page missing from that list
 * could not be found by its id, and two pages with one id would resolve to the first.
 */
#include "features/settings/domain/settings_section.h"

namespace korvane {

QList<SettingsSection> allSettingsSections()
{
    return {SettingsSection::Appearance, SettingsSection::Sync,     SettingsSection::Notifications,
            SettingsSection::Shortcuts,  SettingsSection::Defaults, SettingsSection::QuickAdd,
            SettingsSection::Automation, SettingsSection::About};
}

// Changing an id breaks locations that carry the old one; the titles can change without that
// effect, as no lookup here uses them.
QString settingsSectionId(SettingsSection section)
{
    switch (section) {
    case SettingsSection::Appearance:
        return QStringLiteral("appearance");
    case SettingsSection::Sync:
        return QStringLiteral("sync");
    case SettingsSection::Notifications:
        return QStringLiteral("notifications");
    case SettingsSection::Shortcuts:
        return QStringLiteral("shortcuts");
    case SettingsSection::Defaults:
        return QStringLiteral("defaults");
    case SettingsSection::QuickAdd:
        return QStringLiteral("quick-add");
    case SettingsSection::Automation:
        return QStringLiteral("automation");
    case SettingsSection::About:
        return QStringLiteral("about");
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn of a page left out.
    return {};
}

QString settingsSectionTitle(SettingsSection section)
{
    switch (section) {
    case SettingsSection::Appearance:
        return QStringLiteral("Внешний вид");
    case SettingsSection::Sync:
        return QStringLiteral("Синхронизация");
    case SettingsSection::Notifications:
        return QStringLiteral("Уведомления");
    case SettingsSection::Shortcuts:
        return QStringLiteral("Горячие клавиши");
    case SettingsSection::Defaults:
        return QStringLiteral("Задачи по умолчанию");
    case SettingsSection::QuickAdd:
        return QStringLiteral("Быстрое добавление");
    case SettingsSection::Automation:
        return QStringLiteral("Автоматизация");
    case SettingsSection::About:
        return QStringLiteral("О приложении");
    }
    return {};
}

std::optional<SettingsSection> settingsSectionFromId(const QString& id)
{
    for (SettingsSection section : allSettingsSections()) {
        if (settingsSectionId(section) == id)
            return section;
    }
    // No page has an empty id, so the empty text ends here too.
    return std::nullopt;
}

} // namespace korvane
