#pragma once

#include "database/schema/table.h"

namespace korvane {

#define KORVANE_SETTINGS_COLUMNS(C) \
    C(QString, key, "key", .primaryKey().length(1, 80)) \
    C(QString, value, "value", .length(0, 500)) \
    C(QDateTime, updatedAt, "updated_at", .defaultsToNow())


struct SettingEntry
{
    KORVANE_SETTINGS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const SettingEntry&) const = default;
};

struct SettingsCompanion
{
    KORVANE_SETTINGS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const SettingsCompanion&) const = default;

    static SettingsCompanion insert(const QString& key, const QString& value);
};

class SettingsTable : public Table<SettingEntry, SettingsCompanion>
{
public:
    SettingsTable();
};

} // namespace korvane
