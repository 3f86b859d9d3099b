/*
 * Gives each auth event kind a fixed upper-case name; the result points to a string literal, so it
 * stays valid and must not be freed.
 */
#include "shared/backend/auth_event.h"

namespace korvane {

const char* authEventKindName(AuthEventKind kind)
{
    switch (kind) {
    case AuthEventKind::InitialSession:
        return "INITIAL_SESSION";
    case AuthEventKind::SignedIn:
        return "SIGNED_IN";
    case AuthEventKind::SignedOut:
        return "SIGNED_OUT";
    case AuthEventKind::TokenRefreshed:
        return "TOKEN_REFRESHED";
    case AuthEventKind::UserUpdated:
        return "USER_UPDATED";
    case AuthEventKind::PasswordRecovery:
        return "PASSWORD_RECOVERY";
    }
    // Reached by a value outside the enumerators, such as one cast from an integer.
    return "UNKNOWN";
}

} // namespace korvane
