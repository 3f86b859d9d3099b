#pragma once

#include "database/daos/notification_pref_flags.h"
#include "database/live_query.h"
#include "database/tables/notification_prefs_table.h"
#include "database/tables/notifications_table.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// The notification centre's entries, each user's delivery preferences, and this
// device's record of what it has already shown. The inbox, the unread count and
// "mark all read" cover the signed-in user's entries only (none while signed out):
// a shared device may still hold another account's rows.
class NotificationDao
{
public:
    static constexpr int kInboxLimit = 100;

    explicit NotificationDao(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    KorvaneDatabase& attachedDatabase() const { return m_db; }

    // The newest live, unarchived entries, at most kInboxLimit.
    std::shared_ptr<LiveQuery<QList<NotificationEntry>>> watchInbox();
    // Unread live, unarchived entries, all of them (not only the inbox's).
    std::shared_ptr<LiveQuery<qint64>> watchUnreadCount();
    // Stamps read_at, replacing an earlier stamp.
    void markRead(const QString& id);
    // Stamps every unread entry, archived and removed ones included.
    void markAllRead();
    // Soft removal: the entry leaves the inbox and the count for good.
    void remove(const QString& id);

    std::optional<NotificationPrefEntry> prefsFor(const QString& userId);
    std::shared_ptr<LiveQuery<std::optional<NotificationPrefEntry>>> watchPrefs(const QString& userId);
    // Creates the user's row (absent flags on) or writes the present flags.
    void savePrefs(const QString& userId, const NotificationPrefFlags& flags);

    // True for exactly one claim of a key on this device, however claims overlap.
    bool claimDelivery(const QString& dedupeKey);
    // Gives a claimed key back after the delivery failed, so a later claim succeeds.
    void releaseDelivery(const QString& dedupeKey);

private:
    QList<NotificationEntry> inbox();
    qint64 unreadCount();

    KorvaneDatabase& m_db;
};

} // namespace korvane
