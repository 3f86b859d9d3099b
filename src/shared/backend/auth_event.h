#pragma once

#include "shared/backend/auth_session.h"

#include <optional>

namespace korvane {

enum class AuthEventKind {
    InitialSession,
    SignedIn,
    SignedOut,
    TokenRefreshed,
    UserUpdated,
    PasswordRecovery,
};

// One change of the signed-in state, with the session after it (none when signed out).
struct AuthEvent
{
    AuthEventKind kind = AuthEventKind::InitialSession;
    std::optional<AuthSession> session;
    // A signed-out event because the server refused the refresh token for a reason
    // other than the session's age: it was revoked (a sign-out everywhere, a reused
    // token, a banned user).
    bool revokedByServer = false;
};

const char* authEventKindName(AuthEventKind kind);

} // namespace korvane
