#include "local_backend/profile_email.h"

#include "database/sqlite/statement.h"

namespace korvane {

using namespace Qt::Literals::StringLiterals;

std::optional<QString> ProfileEmail::ofAccount(Connection& connection, const QString& userId)
{
    Statement account(connection, u"SELECT email FROM auth_users WHERE id = ?1"_s);
    account.bind(1, userId);
    if (!account.step())
        return std::nullopt;
    return account.text(0);
}

bool ProfileEmail::accepts(Connection& connection, const QString& userId, const QString& written)
{
    if (written.isEmpty())
        return true;
    const std::optional<QString> own = ofAccount(connection, userId);
    return own && own->compare(written, Qt::CaseInsensitive) == 0;
}

bool ProfileEmail::settle(Connection& connection, const QString& userId)
{
    Statement stamp(connection, u"UPDATE profiles SET email = (SELECT email FROM auth_users WHERE id = ?1) "
                                "WHERE id = ?1 AND EXISTS (SELECT 1 FROM auth_users WHERE id = ?1) "
                                "AND email IS NOT (SELECT email FROM auth_users WHERE id = ?1)"_s);
    stamp.bind(1, userId);
    return stamp.execute() > 0;
}

} // namespace korvane
