#pragma once

#include "shared/backend/auth_event.h"

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace korvane {

class AuthEventStream;

// One listener of the auth event stream. Events reach it in order, each in a later
// event-loop turn than the one that emitted it; destroying it cancels delivery.
class AuthEventSubscription : public QObject
{
    Q_OBJECT

public:
    using Listener = std::function<void(const AuthEvent&)>;

    AuthEventSubscription(AuthEventStream& stream, Listener listener);

private:
    void enqueue(const AuthEvent& event);
    void drain();

    Listener m_listener;
    std::deque<AuthEvent> m_pending;
    bool m_drainScheduled = false;
};

// The auth state changes as a stream that replays its latest event to each new
// listener, then delivers one event per change.
class AuthEventStream : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    std::unique_ptr<AuthEventSubscription> subscribe(AuthEventSubscription::Listener listener);
    void publish(const AuthEvent& event);
    const std::optional<AuthEvent>& latest() const { return m_latest; }

Q_SIGNALS:
    void published(const korvane::AuthEvent& event);

private:
    std::optional<AuthEvent> m_latest;
};

} // namespace korvane
