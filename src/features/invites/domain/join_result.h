#pragma once

#include <QString>

#include <optional>

namespace korvane {

enum class JoinStatus
{
    Ok,
    AlreadyMember,
    PasswordRequired,
    PasswordInvalid,
    Expired,
    Exhausted,
    RateLimited,
    NotAuthenticated,
    Invalid,
};

// Exact, case-sensitive: anything unknown (or none) is Invalid.
JoinStatus joinStatusFromText(const std::optional<QString>& text);

struct JoinResult
{
    JoinStatus status = JoinStatus::Invalid;
    std::optional<QString> projectId{};
};

} // namespace korvane
