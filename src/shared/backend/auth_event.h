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
};

const char* authEventKindName(AuthEventKind kind);

} // namespace korvane
