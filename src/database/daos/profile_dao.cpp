/*
 * Keeps one profile row per user id and finds profiles by id, e-mail or display name. A save looks
 * the row up with findProfile inside its transaction and then either inserts a whole row or
 * updates only the fields given. The watch methods wrap the same kind of read in a live query on
 * the profiles table.
 */
#include "database/daos/profile_dao.h"

#include "database/daos/single_row.h"
#include "database/korvane_database.h"

namespace korvane {

void ProfileDao::upsertProfile(const QString& userId, const ProfileFields& fields)
{
    // One transaction: two writers cannot both see no row and insert twice.
    m_db.transaction([&] {
        if (!findProfile(userId)) {
            ProfilesCompanion row = ProfilesCompanion::insert(userId);
            // The optionals are assigned as they are, so an absent field becomes NULL in the new
            // row.
            row.email = fields.email;
            row.displayName = fields.displayName;
            row.avatarUrl = fields.avatarUrl;
            row.viewPrefs = fields.viewPrefs;
            m_db.insert(m_db.profiles(), row);
            return;
        }
        ProfilesCompanion changes;
        // Here absence must be tested first: assigning an empty optional, as the insert above
        // does, would overwrite the stored value with NULL.
        if (fields.email)
            changes.email = *fields.email;
        if (fields.displayName)
            changes.displayName = *fields.displayName;
        if (fields.avatarUrl)
            changes.avatarUrl = *fields.avatarUrl;
        if (fields.viewPrefs)
            changes.viewPrefs = *fields.viewPrefs;
        m_db.update(m_db.profiles(), changes, QStringLiteral("id = ?"), {userId});
    });
}

std::optional<ProfileEntry> ProfileDao::findProfile(const QString& userId)
{
    // Two rows are asked for so that singleRow can tell a lone match from a duplicate; with LIMIT
    // 1 a second row would go unnoticed.
    return singleRow(m_db.select(m_db.profiles(), QStringLiteral("WHERE id = ? LIMIT 2"), {userId}),
                     QStringLiteral("profile id"));
}

std::shared_ptr<LiveQuery<std::optional<ProfileEntry>>> ProfileDao::watchProfile(const QString& userId)
{
    return m_db.watch<std::optional<ProfileEntry>>({QStringLiteral("profiles")},
                                                   [this, userId] { return findProfile(userId); });
}

std::optional<ProfileEntry> ProfileDao::findByQuery(const QString& query)
{
    // A blank query stops here, otherwise it could match a profile whose name or e-mail is empty.
    const QString wanted = query.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    // Both sides through the connection's lower(), which folds Cyrillic as well.
    return m_db.selectOne(m_db.profiles(),
                          QStringLiteral("WHERE id = ?1 OR lower(email) = lower(?1) OR lower(display_name) = lower(?1) "
                                         "LIMIT 1"),
                          {wanted});
}

std::shared_ptr<LiveQuery<QList<ProfileEntry>>> ProfileDao::watchAll()
{
    return m_db.watch<QList<ProfileEntry>>({QStringLiteral("profiles")}, [this] {
        // The id settles the order of profiles with equal name and e-mail, so the list does not
        // shuffle between runs.
        return m_db.select(m_db.profiles(), QStringLiteral("ORDER BY display_name, email, id"));
    });
}

} // namespace korvane
