#include "local_backend/backend_store.h"

#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "local_backend/server_schema.h"

#include <QFile>
#include <QRandomGenerator>

namespace korvane {

BackendStore::BackendStore(const QString& path)
{
    const bool inMemory = path == QLatin1String(":memory:");
    if (!inMemory && !QFile::exists(path)) {
        // Create the file owner-only before SQLite writes keys into it.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.close();
    }
    if (!inMemory)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_connection = std::make_unique<Connection>(path);
    // Each write also stores its op log (the rows twice more): a large write must
    // not spill the page cache to the file before its commit.
    m_connection->execute(QStringLiteral("PRAGMA cache_size = -65536"));
    Transaction transaction(*m_connection);
    createServerSchema(*m_connection);
    m_tokenSecret = loadOrCreateSecret(QStringLiteral("token_secret"));
    m_digestKey = loadOrCreateSecret(QStringLiteral("digest_key"));
    transaction.commit();
}

QByteArray BackendStore::loadOrCreateSecret(const QString& name)
{
    Statement select(*m_connection, QStringLiteral("SELECT value FROM server_secrets WHERE name = ?1"));
    select.bind(1, name);
    if (select.step())
        return select.value(0).toBlob();
    QByteArray secret(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(secret.data()), secret.size() / 4);
    Statement insert(*m_connection, QStringLiteral("INSERT INTO server_secrets (name, value) VALUES (?1, ?2)"));
    insert.bind(1, name);
    insert.bind(2, secret);
    insert.execute();
    return secret;
}

} // namespace korvane
