/*
 * Keeps the address in profiles equal to the one in auth_users, which is the source in every case
 * here. A written value is only compared by accepts and never stored; settle and settleAll copy
 * the account's address with the same UPDATE, for one profile or for all.
 */
#include "local_backend/profile_email.h"

#include "database/sqlite/statement.h"

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// Puts the account's address into every profile that holds another value; the one
// statement both repairs use.
const QString kStampAccountAddress = u"UPDATE profiles SET email = a.email FROM auth_users a "
                                     "WHERE a.id = profiles.id AND profiles.email IS NOT a.email"_s;

} // namespace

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
    // A user without an account has no address to match, so only an empty value is accepted for
    // them.
    return own && own->compare(written, Qt::CaseInsensitive) == 0;
}

bool ProfileEmail::settle(Connection& connection, const QString& userId)
{
    // IS NOT also treats null as a different value, so a profile without an address is filled in,
    // while one that already matches is not touched and gives false.
    Statement stamp(connection, kStampAccountAddress + u" AND profiles.id = ?1"_s);
    stamp.bind(1, userId);
    return stamp.execute() > 0;
}

QStringList ProfileEmail::settleAll(Connection& connection)
{
    Statement stamp(connection, kStampAccountAddress + u" RETURNING profiles.id"_s);
    QStringList changed;
    // RETURNING gives one row for each profile updated, so the ids need no second query.
    while (stamp.step())
        changed << stamp.text(0);
    return changed;
}

} // namespace korvane
