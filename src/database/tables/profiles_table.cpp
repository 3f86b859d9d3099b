/*
 * Defines the profiles table from its column list and builds companions for new profiles.
 */
#include "database/tables/profiles_table.h"

namespace korvane {

ProfilesTable::ProfilesTable()
    : Table(QStringLiteral("profiles"), QStringLiteral("ProfileEntry"), QStringLiteral("ProfilesCompanion"), true,
            {KORVANE_PROFILES_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// Sets only id; other values are the caller's to add.
ProfilesCompanion ProfilesCompanion::insert(const QString& id)
{
    ProfilesCompanion companion;
    companion.id = id;
    return companion;
}

} // namespace korvane
