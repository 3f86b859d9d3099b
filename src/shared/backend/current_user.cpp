/*
 * Answers who is signed in and signals when that changes. The id is read afresh from the override
 * or the published client's session; noteUser() compares it with the last one seen and emits on a
 * difference. All of this shares one static state without locking.
 */
#include "shared/backend/current_user.h"

#include "shared/backend/auth_event_stream.h"
#include "shared/backend/backend_client.h"

#include <memory>

namespace korvane {

namespace {

struct CurrentUserState
{
    bool overridden = false;
    std::optional<QString> overrideId;
    std::optional<QString> lastSeenId;
    std::unique_ptr<AuthEventSubscription> subscription;
};

CurrentUserState& state()
{
    static CurrentUserState current;
    return current;
}

void noteUser(const std::optional<QString>& userId)
{
    if (state().lastSeenId == userId)
        return;
    // Stored before the signal, so a slot that leads back here with the same user does not emit
    // again.
    state().lastSeenId = userId;
    Q_EMIT signedInUserChanges().changed();
}

} // namespace

SignedInUserChanges& signedInUserChanges()
{
    static SignedInUserChanges changes;
    return changes;
}

std::optional<QString> currentUserId()
{
    try {
        if (state().overridden)
            return state().overrideId;
        BackendClient* client = BackendClient::instance();
        if (!client)
            return std::nullopt;
        const std::optional<AuthSession>& session = client->auth().currentSession();
        // A session whose user has no id counts as signed out.
        if (!session || session->user.id.isEmpty())
            return std::nullopt;
        return session->user.id;
    } catch (...) {
        return std::nullopt;
    }
}

void setCurrentUserId(const std::optional<QString>& userId)
{
    // Passing none lifts the override, so it cannot stand for a signed-out user while the client
    // holds a session.
    state().overridden = userId.has_value();
    state().overrideId = userId;
    noteUser(currentUserId());
}

void publishBackendClient(BackendClient* client)
{
    // Dropped first, so events still queued from the previous client are not delivered.
    state().subscription.reset();
    BackendClient::setInstance(client);
    if (client) {
        // The listener ignores the event's own session and reads the current one, because delivery
        // is queued and the state may have moved on.
        state().subscription = client->auth().events().subscribe([](const AuthEvent&) { noteUser(currentUserId()); });
    }
    // Reports the change at once, without waiting for a queued event, and covers withdrawal with
    // null.
    noteUser(currentUserId());
}

} // namespace korvane
