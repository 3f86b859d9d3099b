/*
 * Keeps secrets in a hash that lasts as long as the object. Each operation passes the availability
 * check before it touches the hash, so a switched-off store throws and keeps its entries
 * unchanged.
 */
#include "shared/backend/in_memory_secret_store.h"

namespace korvane {

void InMemorySecretStore::checkAvailable() const
{
    if (!m_available)
        throw SecretStoreUnavailable("no credential store");
}

QCoro::Task<std::optional<QString>> InMemorySecretStore::read(QString key)
{
    checkAvailable();
    const auto found = m_entries.constFind(key);
    if (found == m_entries.cend())
        co_return std::nullopt;
    co_return *found;
}

QCoro::Task<> InMemorySecretStore::write(QString key, QString value)
{
    checkAvailable();
    m_entries.insert(key, value);
    co_return;
}

QCoro::Task<> InMemorySecretStore::remove(QString key)
{
    checkAvailable();
    m_entries.remove(key);
    co_return;
}

} // namespace korvane
