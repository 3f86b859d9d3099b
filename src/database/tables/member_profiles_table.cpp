/*
 * Defines the member_profiles table from its column list and builds companions for new profiles.
 */
#include "database/tables/member_profiles_table.h"

namespace korvane {

MemberProfilesTable::MemberProfilesTable()
    : Table(QStringLiteral("member_profiles"), QStringLiteral("MemberProfileEntry"), QStringLiteral("MemberProfilesCompanion"), false,
            {KORVANE_MEMBER_PROFILES_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// id is enough for a row; the other columns are optional or defaulted.
MemberProfilesCompanion MemberProfilesCompanion::insert(const QString& id)
{
    MemberProfilesCompanion companion;
    companion.id = id;
    return companion;
}

} // namespace korvane
