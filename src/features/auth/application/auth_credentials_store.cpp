/*
 * Keeps the remembered sign-in in two places: the e-mail and the sign-out flag in the device
 * settings, the password in the secret store. read() joins them and moves a password left in the
 * older settings row into the secret store. save() and clear() drop that older row too. An empty
 * e-mail means that nothing is remembered, whatever the secret store holds.
 */
#include "features/auth/application/auth_credentials_store.h"

#include "database/device_settings.h"
#include "features/settings/application/settings_repository.h"
#include "shared/backend/secret_store.h"

#include <QByteArray>
#include <QDebug>
#include <QStringDecoder>

namespace korvane {

namespace {

// Standard base64 holding UTF-8 text; none for anything else.
std::optional<QString> decodeLegacyPassword(const QString& stored)
{
    // Strict decoding: "aGk=" gives "hi", while a character outside the base64 alphabet makes the
    // whole value none.
    const auto decoded =
        QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts only when its result becomes a QString, so this assignment has to come
    // before hasError() is asked.
    const QString text = utf8.decode(decoded.decoded);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> AuthCredentialsStore::readSetting(const QString& key) const
{
    return m_device.readValue(key);
}

void AuthCredentialsStore::writeSetting(const QString& key, const QString& value)
{
    m_device.writeValue(key, value);
}

void AuthCredentialsStore::removeLegacyPassword()
{
    m_device.removeValue(kLegacyPasswordKey);
}

void AuthCredentialsStore::adoptRowsOf(KorvaneDatabase& database)
{
    SettingsRepository settings(database);
    for (const QString& key : {kSavedEmailKey, kIntentionalSignOutKey, kLegacyPasswordKey}) {
        const std::optional<QString> value = settings.readValue(key);
        if (!value)
            continue;
        // A value already on the device wins; the database row is removed either way. The write
        // comes before the removal, so a failed write that throws leaves the row in place.
        if (!m_device.readValue(key))
            m_device.writeValue(key, *value);
        settings.removeValue(key);
    }
}

// clear() stores an empty e-mail instead of removing the row, so empty counts as none.
std::optional<QString> AuthCredentialsStore::savedEmail() const
{
    const QString email = readSetting(kSavedEmailKey).value_or(QString());
    if (email.isEmpty())
        return std::nullopt;
    return email;
}

QCoro::Task<std::optional<SavedCredentials>> AuthCredentialsStore::read()
{
    const QString email = readSetting(kSavedEmailKey).value_or(QString());
    if (email.isEmpty())
        co_return std::nullopt;
    // The store may be destroyed while a secret store call is awaited, so this is tested after
    // each wait, before a member is used.
    const std::weak_ptr<const bool> alive = m_lifetime;
    QString password;
    try {
        password = (co_await m_secrets.read(kPasswordEntry)).value_or(QString());
    } catch (const SecretStoreUnavailable& error) {
        // No store: nothing is remembered, but an older row below is still removed.
        qWarning() << "auth: credential store unavailable:" << error.what();
    }
    if (alive.expired())
        co_return std::nullopt;
    if (!password.isEmpty())
        co_return SavedCredentials{email, password};

    const QString legacy = readSetting(kLegacyPasswordKey).value_or(QString());
    if (legacy.isEmpty())
        co_return std::nullopt;
    const std::optional<QString> decoded = decodeLegacyPassword(legacy);
    if (!decoded)
        co_return std::nullopt;
    // The row goes even when no credential store takes the password: it must not
    // stay on disk in the clear.
    try {
        co_await m_secrets.write(kPasswordEntry, *decoded);
    } catch (const SecretStoreUnavailable& error) {
        qWarning() << "auth: the older remembered password could not be moved:" << error.what();
    }
    if (alive.expired())
        co_return std::nullopt;
    removeLegacyPassword();
    // Returned even when the secret store refused the password; with the older row gone, the next
    // read() then finds none.
    co_return SavedCredentials{email, *decoded};
}

// The settings are written before the only wait, so no lifetime check is needed. A failing secret
// store reaches the caller, unlike in clear(), and by then the e-mail is already saved.
QCoro::Task<> AuthCredentialsStore::save(QString email, QString password)
{
    writeSetting(kSavedEmailKey, email);
    removeLegacyPassword();
    co_await m_secrets.write(kPasswordEntry, password);
}

QCoro::Task<> AuthCredentialsStore::clear()
{
    writeSetting(kSavedEmailKey, QString());
    removeLegacyPassword();
    try {
        co_await m_secrets.remove(kPasswordEntry);
    } catch (const SecretStoreUnavailable& error) {
        // Nothing can have been stored where no store answers.
        qWarning() << "auth: credential store unavailable while clearing:" << error.what();
    }
}

void AuthCredentialsStore::markIntentionalSignOut()
{
    writeSetting(kIntentionalSignOutKey, QStringLiteral("1"));
}

void AuthCredentialsStore::clearIntentionalSignOut()
{
    writeSetting(kIntentionalSignOutKey, QStringLiteral("0"));
}

bool AuthCredentialsStore::wasIntentionalSignOut() const
{
    // A missing row compares unequal to "1", so a device that never stored the flag answers false.
    return readSetting(kIntentionalSignOutKey) == QStringLiteral("1");
}

QCoro::Task<std::optional<QString>> readRememberedAuthEmail()
{
    co_return std::nullopt;
}

} // namespace korvane
