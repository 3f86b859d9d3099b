#pragma once

#include "database/daos/profile_fields.h"
#include "database/live_query.h"
#include "database/tables/profiles_table.h"

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// The synced profile of each user: e-mail, name, avatar and view preferences.
class ProfileDao
{
public:
    explicit ProfileDao(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    KorvaneDatabase& attachedDatabase() const { return m_db; }

    // Creates the user's row with the given fields (others NULL), or writes only the
    // given fields of the existing row. viewPrefs is written whole.
    void upsertProfile(const QString& userId, const ProfileFields& fields);
    std::optional<ProfileEntry> findProfile(const QString& userId);
    std::shared_ptr<LiveQuery<std::optional<ProfileEntry>>> watchProfile(const QString& userId);
    // A profile whose id equals the trimmed query, or whose e-mail or display name
    // matches it ignoring letter case (Cyrillic included); none for a blank query.
    std::optional<ProfileEntry> findByQuery(const QString& query);
    // Every profile by display name, then e-mail (NULLs first).
    std::shared_ptr<LiveQuery<QList<ProfileEntry>>> watchAll();

private:
    KorvaneDatabase& m_db;
};

} // namespace korvane
