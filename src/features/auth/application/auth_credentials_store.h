#pragma once

#include "features/auth/domain/saved_credentials.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace korvane {

class DeviceSettings;
class KorvaneDatabase;
class SecretStore;

// The remembered sign-in and the intentional-sign-out flag. The e-mail and the flag
// are rows of the device's settings, shared by every account's window; the password
// lives only in the credential store. An older base64 password row is moved there
// once and deleted.
class AuthCredentialsStore
{
public:
    static inline const QString kSavedEmailKey = QStringLiteral("auth_saved_email");
    static inline const QString kIntentionalSignOutKey = QStringLiteral("auth_intentional_sign_out");
    static inline const QString kLegacyPasswordKey = QStringLiteral("auth_saved_password");
    static inline const QString kPasswordEntry = QStringLiteral("korvane-remembered-sign-in");

    AuthCredentialsStore(DeviceSettings& device, SecretStore& secrets)
        : m_device(device)
        , m_secrets(secrets)
    {
    }

    // Moves the rows that older versions kept in a database file's settings (the
    // e-mail, the flag, the older password row) to the device, unless the device
    // already has them.
    void adoptRowsOf(KorvaneDatabase& database);

    // The pair, or none. Database and credential-store failures reach the caller;
    // an undecodable older row reads as none.
    QCoro::Task<std::optional<SavedCredentials>> read();
    // Fails (SecretStoreUnavailable) where no credential store answers: the
    // password is then not remembered.
    QCoro::Task<> save(QString email, QString password);
    QCoro::Task<> clear();
    // The remembered e-mail alone, kept even where no credential store took the
    // password, so the sign-in page can still offer it.
    std::optional<QString> savedEmail() const;

    void markIntentionalSignOut();
    void clearIntentionalSignOut();
    bool wasIntentionalSignOut() const;

private:
    std::optional<QString> readSetting(const QString& key) const;
    void writeSetting(const QString& key, const QString& value);
    void removeLegacyPassword();

    DeviceSettings& m_device;
    SecretStore& m_secrets;
    // Expires with the store: a read whose credential store answers after the
    // account layer was rebuilt stops instead of touching the old device file.
    std::shared_ptr<const bool> m_lifetime = std::make_shared<const bool>(true);
};

// The e-mail a platform may remember when no pair is; none on desktop.
QCoro::Task<std::optional<QString>> readRememberedAuthEmail();

} // namespace korvane
