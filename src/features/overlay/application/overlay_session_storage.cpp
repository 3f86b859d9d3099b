/*
 * Wraps another secret store so that one key can be read through it once, while writes and
 * removals do nothing. Asking whether a session is stored does not use up that read.
 */
#include "features/overlay/application/overlay_session_storage.h"

namespace korvane {

OverlaySessionStorage::OverlaySessionStorage(SecretStore& wrapped, QString sessionKey)
    : m_wrapped(wrapped)
    , m_sessionKey(std::move(sessionKey))
{
}

QCoro::Task<bool> OverlaySessionStorage::hasStoredSession()
{
    if (m_consumed)
        co_return false;
    const std::optional<QString> stored = co_await m_wrapped.read(m_sessionKey);
    co_return stored.has_value();
}

QCoro::Task<std::optional<QString>> OverlaySessionStorage::read(QString key)
{
    if (key != m_sessionKey || m_consumed)
        co_return std::nullopt;
    // Set before the wait, so a second read started meanwhile gets none.
    m_consumed = true;
    co_return co_await m_wrapped.read(key);
}

QCoro::Task<> OverlaySessionStorage::write(QString, QString)
{
    co_return;
}

QCoro::Task<> OverlaySessionStorage::remove(QString)
{
    co_return;
}

} // namespace korvane
