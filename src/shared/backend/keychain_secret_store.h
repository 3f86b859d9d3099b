#pragma once

#include "shared/backend/secret_store.h"

#include <chrono>

namespace korvane {

// The operating system's credential store (Secret Service, KWallet, Keychain,
// Credential Manager) through QtKeychain, one generic entry per key under the
// application's service name. It never falls back to a plain-text file.
class KeychainSecretStore : public SecretStore
{
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Korvane"),
                                 std::chrono::milliseconds timeout = std::chrono::seconds(10));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
    std::chrono::milliseconds m_timeout;
};

} // namespace korvane
