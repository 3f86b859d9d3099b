#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace korvane {

// No credential store answered (none installed, locked, refused). Callers then keep
// the secret in memory only: nothing secret is written to disk in the clear.
class SecretStoreUnavailable : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Secrets (session tokens, the code verifier, the remembered password) under entry
// names. Every operation throws SecretStoreUnavailable when no store answers.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    // None when the entry does not exist.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // A missing entry is no failure.
    virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace korvane
