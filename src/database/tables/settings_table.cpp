/*
 * Builds the key and value settings schema from the header's column list and prepares companions
 * for writing a setting.
 */
#include "database/tables/settings_table.h"

namespace korvane {

SettingsTable::SettingsTable()
    : Table(QStringLiteral("settings"), QStringLiteral("SettingEntry"), QStringLiteral("SettingsCompanion"), false,
            {KORVANE_SETTINGS_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// Leaves updatedAt absent, so an insert takes the column default.
SettingsCompanion SettingsCompanion::insert(const QString& key, const QString& value)
{
    SettingsCompanion companion;
    companion.key = key;
    companion.value = value;
    return companion;
}

} // namespace korvane
