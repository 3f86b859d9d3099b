/*
 * Hands out numbered turns to coroutines: lock() takes a ticket and waits until it is served, and
 * destroying the returned Lock calls release(), which serves the next one.
 */
#include "shared/util/async_mutex.h"

#include <qcoro/qcorosignal.h>

namespace korvane {

AsyncMutex::Lock::~Lock() = default;

void AsyncMutex::Lock::Release::operator()(AsyncMutex* mutex) const
{
    mutex->release();
}

AsyncMutex::AsyncMutex()
    : m_turns(std::make_unique<detail::AsyncMutexTurns>())
{
}

AsyncMutex::~AsyncMutex() = default;

bool AsyncMutex::isLocked() const
{
    return m_turns->serving != m_turns->nextTicket;
}

QCoro::Task<AsyncMutex::Lock> AsyncMutex::lock()
{
    const quint64 ticket = m_turns->nextTicket++;
    // The signal wakes every waiter, hence the loop: when ticket 1 is served, the holder of ticket
    // 2 goes back to waiting.
    while (m_turns->serving != ticket)
        co_await qCoro(m_turns.get(), &detail::AsyncMutexTurns::advanced);
    co_return Lock(this);
}

void AsyncMutex::release()
{
    m_turns->advance();
}

} // namespace korvane
