#pragma once

#include "shared/util/async_mutex.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace korvane {

class SecretStore;
class SettingsRepository;

// The full texts of the invite and guest links issued on this device, kept in the
// OS credential store under the signed-in account (never synced, never in the
// clear). Older installations kept them as `settings` rows: those are moved over
// on first read.
class LinkSecretStore
{
public:
    using CurrentUser = std::function<std::optional<QString>()>;

    LinkSecretStore(SecretStore& secrets, const SettingsRepository& settings, CurrentUser currentUser);

    // Signed out there is no account to keep it under: the text is not kept.
    QCoro::Task<> remember(QString linkId, QString linkText);
    QCoro::Task<std::optional<QString>> read(QString linkId);
    QCoro::Task<> forget(QString linkId);
    // Removes every link text kept for the account: called at sign-out.
    QCoro::Task<> forgetAccount(QString userId);

    // "link_secret:" and the link id: the older settings key.
    static QString settingsKey(const QString& linkId);

private:
    // Whether `userId` (read when the call began) is still the signed-in account:
    // checked after every await, as the account's database and index go with it.
    bool stillSignedIn(const std::optional<QString>& userId) const;
    QString entryKey(const QString& userId, const QString& linkId) const;
    QCoro::Task<QStringList> linkIds(QString userId);
    QCoro::Task<> saveLinkIds(QString userId, QStringList ids);

    SecretStore& m_secrets;
    const SettingsRepository& m_settings;
    CurrentUser m_currentUser;
    // Each account's index of link ids is read, changed and written back across
    // awaits: one change at a time, or two overlapping ones lose an entry.
    AsyncMutex m_indexWrites;
};

} // namespace korvane
