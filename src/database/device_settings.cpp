/*
 * Stores strings by key in a single SQLite table. The constructor creates the table, so the other
 * methods can rely on it, and each of them prepares a statement of its own on the shared
 * connection.
 */
#include "database/device_settings.h"

#include "database/sqlite/connection.h"
#include "database/sqlite/statement.h"

#include <QDir>
#include <QFileInfo>

namespace korvane {

DeviceSettings::DeviceSettings(const QString& path)
{
    // SQLite creates a missing file but not its missing directories.
    if (path != QLatin1String(":memory:"))
        QDir().mkpath(QFileInfo(path).absolutePath());
    m_connection = std::make_unique<Connection>(path);
    m_connection->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS device_settings ("
                                         "key TEXT NOT NULL PRIMARY KEY, value TEXT NOT NULL)"));
}

// Defined here because unique_ptr needs the complete Connection type to delete it.
DeviceSettings::~DeviceSettings() = default;

std::optional<QString> DeviceSettings::readValue(const QString& key) const
{
    Statement select(*m_connection, QStringLiteral("SELECT value FROM device_settings WHERE key = ?"));
    select.bind(1, key);
    // No row gives nullopt, which differs from a stored empty string.
    if (!select.step())
        return std::nullopt;
    return select.text(0);
}

void DeviceSettings::writeValue(const QString& key, const QString& value)
{
    Statement upsert(*m_connection, QStringLiteral("INSERT INTO device_settings (key, value) VALUES (?, ?) "
                                                   "ON CONFLICT (key) DO UPDATE SET value = excluded.value"));
    upsert.bind(1, key);
    upsert.bind(2, value);
    upsert.execute();
}

void DeviceSettings::removeValue(const QString& key)
{
    Statement remove(*m_connection, QStringLiteral("DELETE FROM device_settings WHERE key = ?"));
    remove.bind(1, key);
    remove.execute();
}

QString deviceSettingsFile(const QString& signedOutFile)
{
    // For example, "/data/local.sqlite" gives "/data/device.sqlite".
    return QFileInfo(signedOutFile).dir().filePath(QStringLiteral("device.sqlite"));
}

} // namespace korvane
