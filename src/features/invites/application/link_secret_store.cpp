#include "features/invites/application/link_secret_store.h"

#include "features/settings/application/settings_repository.h"
#include "shared/backend/secret_store.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace korvane {

LinkSecretStore::LinkSecretStore(SecretStore& secrets, const SettingsRepository& settings, CurrentUser currentUser)
    : m_secrets(secrets)
    , m_settings(settings)
    , m_currentUser(std::move(currentUser))
{
}

QString LinkSecretStore::settingsKey(const QString& linkId)
{
    return QStringLiteral("link_secret:") + linkId;
}

QString LinkSecretStore::entryKey(const QString& userId, const QString& linkId) const
{
    return QStringLiteral("link_secret:") + userId + QLatin1Char(':') + linkId;
}

// The credential store cannot list its entries, so each account keeps an index of
// its link ids for the clean-up at sign-out.
QCoro::Task<QStringList> LinkSecretStore::linkIds(QString userId)
{
    const std::optional<QString> stored = co_await m_secrets.read(QLatin1String("link_secrets:") + userId);
    QStringList ids;
    if (stored) {
        for (const QJsonValue& id : QJsonDocument::fromJson(stored->toUtf8()).array())
            ids << id.toString();
    }
    co_return ids;
}

QCoro::Task<> LinkSecretStore::saveLinkIds(QString userId, QStringList ids)
{
    const QString key = QLatin1String("link_secrets:") + userId;
    if (ids.isEmpty()) {
        co_await m_secrets.remove(key);
        co_return;
    }
    co_await m_secrets.write(key, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact)));
}

bool LinkSecretStore::stillSignedIn(const std::optional<QString>& userId) const
{
    return userId && !userId->isEmpty() && m_currentUser() == userId;
}

QCoro::Task<> LinkSecretStore::remember(QString linkId, QString linkText)
{
    // The text belongs to the account signed in when it was issued. A sign-out or a
    // switch of account before this write's turn has already cleaned up; the text
    // is then kept for nobody, and never under the next account.
    const std::optional<QString> userId = m_currentUser();
    const AsyncMutex::Lock turn = co_await m_indexWrites.lock();
    if (!stillSignedIn(userId))
        co_return;
    QStringList ids = co_await linkIds(*userId);
    if (!stillSignedIn(userId))
        co_return;
    if (!ids.contains(linkId)) {
        ids << linkId;
        co_await saveLinkIds(*userId, ids);
        if (!stillSignedIn(userId))
            co_return;
    }
    co_await m_secrets.write(entryKey(*userId, linkId), linkText);
}

QCoro::Task<std::optional<QString>> LinkSecretStore::read(QString linkId)
{
    const std::optional<QString> userId = m_currentUser();
    if (!stillSignedIn(userId))
        co_return std::nullopt;
    const std::optional<QString> stored = co_await m_secrets.read(entryKey(*userId, linkId));
    if (stored)
        co_return stored;
    // The older settings rows are the account's database: gone with a switch.
    if (!stillSignedIn(userId))
        co_return std::nullopt;
    // An older installation's row: move it into the credential store once.
    const std::optional<QString> legacy = m_settings.readValue(settingsKey(linkId));
    if (!legacy)
        co_return std::nullopt;
    co_await remember(linkId, *legacy);
    if (stillSignedIn(userId))
        m_settings.removeValue(settingsKey(linkId));
    co_return legacy;
}

QCoro::Task<> LinkSecretStore::forget(QString linkId)
{
    m_settings.removeValue(settingsKey(linkId));
    const std::optional<QString> userId = m_currentUser();
    const AsyncMutex::Lock turn = co_await m_indexWrites.lock();
    if (!stillSignedIn(userId))
        co_return;
    co_await m_secrets.remove(entryKey(*userId, linkId));
    QStringList ids = co_await linkIds(*userId);
    if (stillSignedIn(userId) && ids.removeAll(linkId) > 0)
        co_await saveLinkIds(*userId, ids);
}

QCoro::Task<> LinkSecretStore::forgetAccount(QString userId)
{
    if (userId.isEmpty())
        co_return;
    const AsyncMutex::Lock turn = co_await m_indexWrites.lock();
    const QStringList ids = co_await linkIds(userId);
    for (const QString& id : ids)
        co_await m_secrets.remove(entryKey(userId, id));
    co_await saveLinkIds(userId, {});
}

} // namespace korvane
