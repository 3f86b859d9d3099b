/*
 * Declares the profiles table from a single column list, which is expanded into both the row
 * struct and the companion used for partial writes.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// Columns other than id are optional and have no default, so a profile can exist with nothing but
// its id.
#define KORVANE_PROFILES_COLUMNS(C) \
    C(QString, id, "id", .primaryKey()) \
    C(std::optional<QString>, email, "email") \
    C(std::optional<QString>, displayName, "display_name") \
    C(std::optional<QString>, avatarUrl, "avatar_url") \
    C(std::optional<QString>, viewPrefs, "view_prefs")


struct ProfileEntry
{
    KORVANE_PROFILES_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const ProfileEntry&) const = default;
};

struct ProfilesCompanion
{
    KORVANE_PROFILES_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const ProfilesCompanion&) const = default;

    static ProfilesCompanion insert(const QString& id);
};

class ProfilesTable : public Table<ProfileEntry, ProfilesCompanion>
{
public:
    ProfilesTable();
};

} // namespace korvane
