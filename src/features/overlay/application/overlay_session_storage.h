#pragma once

#include "shared/backend/secret_store.h"

namespace korvane {

// The overlay's view of the credential store: it reads the main window's stored
// session once and never writes, refreshes or removes anything, so the session the
// main window keeps is never changed by the overlay. Other entries (the sign-in
// code verifier) read as absent: the overlay does not sign in.
class OverlaySessionStorage : public SecretStore
{
public:
    OverlaySessionStorage(SecretStore& wrapped, QString sessionKey);

    // False once the session was read; otherwise whether the store holds it.
    QCoro::Task<bool> hasStoredSession();
    bool consumed() const { return m_consumed; }

    // The first read of the session key answers the stored session; every later read none.
    QCoro::Task<std::optional<QString>> read(QString key) override;
    // Nothing is written or removed.
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    SecretStore& m_wrapped;
    QString m_sessionKey;
    bool m_consumed = false;
};

} // namespace korvane
