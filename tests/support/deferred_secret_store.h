#pragma once

#include "shared/backend/in_memory_secret_store.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace korvane::test {

// Secrets in memory that answer on a later turn of the event loop, as the desktop's
// credential store does: whatever awaits them may find its world changed meanwhile.
class DeferredSecretStore : public InMemorySecretStore
{
public:
    // Reads answer only after `delay`, as a store that first asks to be unlocked.
    void setReadDelay(std::chrono::milliseconds delay) { m_readDelay = delay; }

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_await QCoro::sleepFor(m_readDelay);
        co_return co_await InMemorySecretStore::read(key);
    }

    QCoro::Task<> write(QString key, QString value) override
    {
        co_await laterTurn();
        co_await InMemorySecretStore::write(key, value);
    }

    QCoro::Task<> remove(QString key) override
    {
        co_await laterTurn();
        co_await InMemorySecretStore::remove(key);
    }

private:
    static constexpr std::chrono::milliseconds kLaterTurn{1};
    static QCoro::Task<> laterTurn() { co_await QCoro::sleepFor(kLaterTurn); }

    std::chrono::milliseconds m_readDelay = kLaterTurn;
};

} // namespace korvane::test
