/*
 * Hands published auth events to listeners through a queue per subscription. publish() stores the
 * event and emits it; a subscription appends it and posts a drain, which calls the listener from a
 * later event-loop turn.
 */
#include "shared/backend/auth_event_stream.h"

#include <QMetaObject>
#include <QPointer>

namespace korvane {

AuthEventSubscription::AuthEventSubscription(AuthEventStream& stream, Listener listener)
    : m_listener(std::move(listener))
{
    // The replay goes through the same queue, so the listener does not run inside this
    // constructor.
    if (stream.latest())
        enqueue(*stream.latest());
    connect(&stream, &AuthEventStream::published, this, &AuthEventSubscription::enqueue);
}

void AuthEventSubscription::enqueue(const AuthEvent& event)
{
    m_pending.push_back(event);
    if (m_drainScheduled)
        return;
    m_drainScheduled = true;
    QMetaObject::invokeMethod(this, &AuthEventSubscription::drain, Qt::QueuedConnection);
}

void AuthEventSubscription::drain()
{
    // Cleared before the listener runs, so an event arriving from inside it can post another
    // drain; if this loop already took that event, the later drain finds an empty queue.
    m_drainScheduled = false;
    QPointer<AuthEventSubscription> self(this);
    while (self && !m_pending.empty()) {
        // Copied out, because the listener may destroy the queue that holds it.
        const AuthEvent event = m_pending.front();
        m_pending.pop_front();
        m_listener(event); // may destroy this subscription
    }
}

std::unique_ptr<AuthEventSubscription> AuthEventStream::subscribe(AuthEventSubscription::Listener listener)
{
    return std::make_unique<AuthEventSubscription>(*this, std::move(listener));
}

void AuthEventStream::publish(const AuthEvent& event)
{
    m_latest = event;
    Q_EMIT published(event);
}

} // namespace korvane
