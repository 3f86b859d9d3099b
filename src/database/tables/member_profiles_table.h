/*
 * Declares the member_profiles table, with the row struct, companion struct and column definitions
 * drawn from one column list.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// email, displayName and avatarUrl are optional, so a member can be stored while only the id is
// known, and readers must handle all three being empty.
#define KORVANE_MEMBER_PROFILES_COLUMNS(C) \
    C(QString, id, "id", .primaryKey()) \
    C(std::optional<QString>, email, "email") \
    C(std::optional<QString>, displayName, "display_name") \
    C(std::optional<QString>, avatarUrl, "avatar_url") \
    C(QDateTime, updatedAt, "updated_at", .defaultsToNow())


struct MemberProfileEntry
{
    KORVANE_MEMBER_PROFILES_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const MemberProfileEntry&) const = default;
};

struct MemberProfilesCompanion
{
    KORVANE_MEMBER_PROFILES_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const MemberProfilesCompanion&) const = default;

    static MemberProfilesCompanion insert(const QString& id);
};

class MemberProfilesTable : public Table<MemberProfileEntry, MemberProfilesCompanion>
{
public:
    MemberProfilesTable();
};

} // namespace korvane
