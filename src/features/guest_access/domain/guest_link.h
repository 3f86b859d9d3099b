#pragma once

#include "features/guest_access/domain/guest_scope.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace korvane {

// One guest link as the server lists it. The secret token itself is never listed.
struct GuestLink
{
    QString id;
    GuestScope scope = GuestScope::AllOpenTasks;
    bool isActive = false;
    std::optional<QString> label{};
    std::optional<QString> tokenSuffix{}; // the token's last characters, for telling links apart
    bool hasPassword = false;
    bool showCompleted = false;
    bool showTaskNotes = false;
    bool showAssignees = false;
    bool showProjectInfo = true;
    std::optional<QDateTime> expiresAt{};
    std::optional<QDateTime> lastAccessAt{}; // when a guest last opened it

    static GuestLink fromJson(const QJsonObject& row);

    bool isExpired(const QDateTime& now) const;
    // Guest links have no use limit: active and not expired.
    bool isUsable(const QDateTime& now) const;
    QString displayName() const;

    bool operator==(const GuestLink&) const = default;
};

} // namespace korvane
