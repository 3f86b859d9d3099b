#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace korvane {

class Connection;

// Sign-in state of this device that does not belong to any account: the remembered
// e-mail, the intentional-sign-out flag and the registration waiting for its demo
// data. It lives in a small file of its own beside the database files, so switching
// between accounts (each with its own file) never loses or splits it.
class DeviceSettings
{
public:
    // Opens (creating) the file; ":memory:" for tests. Throws DatabaseError.
    explicit DeviceSettings(const QString& path);
    ~DeviceSettings();

    std::optional<QString> readValue(const QString& key) const;
    void writeValue(const QString& key, const QString& value);
    void removeValue(const QString& key);

private:
    std::unique_ptr<Connection> m_connection;
};

// "device.sqlite" beside the signed-out database file.
QString deviceSettingsFile(const QString& signedOutFile);

} // namespace korvane
