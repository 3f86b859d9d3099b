#pragma once

#include "shared/backend/secret_store.h"

#include <QHash>

namespace korvane {

// Secrets in a map, for tests; setAvailable(false) plays a machine without a
// credential store.
class InMemorySecretStore : public SecretStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    void setAvailable(bool available) { m_available = available; }
    const QHash<QString, QString>& entries() const { return m_entries; }

private:
    void checkAvailable() const;

    QHash<QString, QString> m_entries;
    bool m_available = true;
};

} // namespace korvane
