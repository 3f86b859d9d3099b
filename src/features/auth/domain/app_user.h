#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace korvane {

struct BackendUser;

// The signed-in user as the rest of the app sees it. Handed out as a shared
// pointer, a new one per auth event (token refreshes included), so listeners hear
// of every event; a listener that cares only about a change of account compares id.
struct AppUser
{
    QString id;
    QString email; // empty when the account has none
    std::optional<QDateTime> createdAt;

    // None for no user; an unreadable creation time gives none.
    static std::shared_ptr<const AppUser> fromBackendUser(const BackendUser* user);
};

using AppUserPtr = std::shared_ptr<const AppUser>;

} // namespace korvane
