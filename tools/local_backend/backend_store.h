#pragma once

#include "database/sqlite/connection.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace korvane {

// The backend's own SQLite file: accounts, the synced tables, links and the sync
// op log. Its signing and digest keys are made on first open and kept in the file.
class BackendStore
{
public:
    explicit BackendStore(const QString& path);

    Connection& connection() { return *m_connection; }
    QByteArray tokenSecret() const { return m_tokenSecret; }
    QByteArray digestKey() const { return m_digestKey; }

private:
    QByteArray loadOrCreateSecret(const QString& name);

    std::unique_ptr<Connection> m_connection;
    QByteArray m_tokenSecret;
    QByteArray m_digestKey;
};

} // namespace korvane
