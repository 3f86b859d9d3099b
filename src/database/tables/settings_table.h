#pragma once

#include "database/schema/table.h"

namespace korvane {

// Values are not capped: shortcut bindings, recent views, display options and
// templates are JSON that outgrows any small limit.
#define KORVANE_SETTINGS_COLUMNS(C) \
    C(QString, key, "key", .primaryKey().length(1, 80)) \
    C(QString, value, "value") \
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
