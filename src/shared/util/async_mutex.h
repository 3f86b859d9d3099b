#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

#include <memory>

namespace korvane {

namespace detail {

// Numbered tickets: a waiter goes on when the number served reaches its ticket.
class AsyncMutexTurns : public QObject
{
    Q_OBJECT

public:
    quint64 nextTicket = 0;
    quint64 serving = 0;

    void advance()
    {
        ++serving;
        Q_EMIT advanced();
    }

Q_SIGNALS:
    void advanced();
};

} // namespace detail

// Lets one coroutine at a time through a read-change-write that awaits in between,
// so two overlapping runs cannot lose each other's change. Waiters go in the order
// they came.
class AsyncMutex
{
public:
    // Held while it lives; the next waiter goes on when it is destroyed.
    class Lock
    {
    public:
        Lock() = default;
        Lock(Lock&&) = default;
        Lock& operator=(Lock&&) = default;
        ~Lock();

    private:
        friend class AsyncMutex;
        explicit Lock(AsyncMutex* mutex)
            : m_mutex(mutex)
        {
        }
        struct Release
        {
            void operator()(AsyncMutex* mutex) const;
        };
        std::unique_ptr<AsyncMutex, Release> m_mutex;
    };

    AsyncMutex();
    ~AsyncMutex();
    AsyncMutex(const AsyncMutex&) = delete;
    AsyncMutex& operator=(const AsyncMutex&) = delete;

    QCoro::Task<Lock> lock();
    bool isLocked() const;

private:
    void release();

    std::unique_ptr<detail::AsyncMutexTurns> m_turns;
};

} // namespace korvane
