#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

class Connection;

// A profile's e-mail is its account's verified address, never what a client
// writes: the members lookup finds people by it, so nobody may claim another's.
// A client may leave it out or repeat it in any letter case; the stored value is
// always the account's own.
class ProfileEmail
{
public:
    // The account's address, or none for a user without an account.
    static std::optional<QString> ofAccount(Connection& connection, const QString& userId);
    // Whether a written value is acceptable for the user's profile: empty, or the
    // account's address in any letter case.
    static bool accepts(Connection& connection, const QString& userId, const QString& written);
    // Stores the account's address in the user's profile; true when it changed.
    static bool settle(Connection& connection, const QString& userId);
    // Stores the account's address in every profile that holds another; the ids of
    // the profiles it changed.
    static QStringList settleAll(Connection& connection);
};

} // namespace korvane
