/*
 * Stores notifications, per-user delivery preferences and a receipt for each delivery key already
 * claimed. The inbox and unread count are plain queries that the watch methods hand to a live
 * query on the notifications table, so both read the same rows the marking and removing methods
 * write. Those two queries ask for the acting user each time they run rather than when the watch
 * is made. Preference saves go through a transaction, while a delivery claim rests on a single
 * insert and is undone by deleting its receipt.
 */
#include "database/daos/notification_dao.h"

#include "database/daos/dao_support.h"
#include "database/converters/date_time_millis_converter.h"
#include "database/korvane_database.h"
#include "shared/backend/current_user.h"
#include "shared/util/best_effort.h"

namespace korvane {

namespace {

const QString kNotifications = QStringLiteral("notifications");
const QString kNotificationPrefs = QStringLiteral("notification_prefs");
const QString kNotificationReceipts = QStringLiteral("notification_receipts");

// Tests whether the flag is present, not its value: a present false is written, while an absent
// flag leaves the column untouched in the companion.
void setFlag(Value<bool>& column, const std::optional<bool>& flag)
{
    if (flag)
        column = *flag;
}

} // namespace

std::shared_ptr<LiveQuery<QList<NotificationEntry>>> NotificationDao::watchInbox()
{
    return m_db.watch<QList<NotificationEntry>>({kNotifications}, [this] { return inbox(); });
}

QList<NotificationEntry> NotificationDao::inbox()
{
    const std::optional<QString> userId = actingUserId();
    if (!userId)
        return {};
    // The id breaks ties between equal creation times, so the cut at the limit falls on the same
    // rows each run. With 101 matching rows the last in this order is left out.
    return m_db.select(m_db.notifications(),
                       QStringLiteral("WHERE user_id = ?1 AND archived_at IS NULL AND deleted_at IS NULL "
                                      "ORDER BY created_at DESC, id LIMIT ?2"),
                       {*userId, kInboxLimit});
}

std::shared_ptr<LiveQuery<qint64>> NotificationDao::watchUnreadCount()
{
    return m_db.watch<qint64>({kNotifications}, [this] { return unreadCount(); });
}

qint64 NotificationDao::unreadCount()
{
    const std::optional<QString> userId = actingUserId();
    if (!userId)
        return 0;
    qint64 count = 0;
    // COUNT(*) gives one row even when nothing matches, so the callback sets 0 for an empty inbox.
    // The filters repeat those of inbox() and must change with them, or the badge and the list
    // disagree.
    m_db.customSelect(QStringLiteral("SELECT COUNT(*) FROM notifications WHERE user_id = ?1 AND read_at IS NULL "
                                     "AND archived_at IS NULL AND deleted_at IS NULL"),
                      {*userId}, [&count](const Statement& statement) { count = statement.integer(0); });
    return count;
}

void NotificationDao::markRead(const QString& id)
{
    NotificationsCompanion changes;
    changes.readAt = stampNow();
    m_db.update(m_db.notifications(), changes, QStringLiteral("id = ?1"), {id});
}

void NotificationDao::markAllRead()
{
    const std::optional<QString> userId = actingUserId();
    if (!userId)
        return;
    NotificationsCompanion changes;
    changes.readAt = stampNow();
    // The read_at test keeps the time at which an entry was first read; only entries still unread
    // get this stamp.
    m_db.update(m_db.notifications(), changes, QStringLiteral("user_id = ?1 AND read_at IS NULL"), {*userId});
}

void NotificationDao::remove(const QString& id)
{
    NotificationsCompanion changes;
    // The row stays in the table; inbox() and unreadCount() leave it out by testing deleted_at.
    changes.deletedAt = stampNow();
    m_db.update(m_db.notifications(), changes, QStringLiteral("id = ?1"), {id});
}

std::optional<NotificationPrefEntry> NotificationDao::prefsFor(const QString& userId)
{
    // The row's id is the user's id itself, which is why savePrefs can update by the same key.
    return m_db.selectOne(m_db.notificationPrefs(), QStringLiteral("WHERE id = ?1"), {userId});
}

std::shared_ptr<LiveQuery<std::optional<NotificationPrefEntry>>> NotificationDao::watchPrefs(const QString& userId)
{
    return m_db.watch<std::optional<NotificationPrefEntry>>({kNotificationPrefs},
                                                            [this, userId] { return prefsFor(userId); });
}

void NotificationDao::savePrefs(const QString& userId, const NotificationPrefFlags& flags)
{
    // Read and write together, so two saves cannot both find no row and insert twice.
    m_db.transaction([&] {
        // Decided once, since it picks both the kind of companion and the statement below: an
        // insert needs the id in the row, an update finds it by its condition.
        const bool exists = prefsFor(userId).has_value();
        NotificationPrefsCompanion row = exists ? NotificationPrefsCompanion() : NotificationPrefsCompanion::insert(userId);
        setFlag(row.pushEnabled, flags.pushEnabled);
        setFlag(row.mentions, flags.mentions);
        setFlag(row.assignments, flags.assignments);
        setFlag(row.comments, flags.comments);
        setFlag(row.membership, flags.membership);
        setFlag(row.showPreview, flags.showPreview);
        // Stamped even when no flag is present, so such a save still writes the row.
        row.updatedAt = stampNow();
        if (exists)
            m_db.update(m_db.notificationPrefs(), row, QStringLiteral("id = ?1"), {userId});
        else
            m_db.insert(m_db.notificationPrefs(), row);
    });
}

bool NotificationDao::claimDelivery(const QString& dedupeKey)
{
    // Decided by the insert itself: a look-up first would let two overlapping
    // claims both see no receipt and both show the notification.
    const qint64 inserted = m_db.customStatement(
        QStringLiteral("INSERT OR IGNORE INTO notification_receipts (dedupe_key, notified_at) VALUES (?1, ?2)"),
        {dedupeKey, nowMillis()}, {{kNotificationReceipts, TableUpdate::Kind::Insert}});
    // Relies on dedupe_key being unique: the first claim inserts 1 row and gives true, a repeat is
    // ignored, inserts 0 and gives false.
    return inserted > 0;
}

void NotificationDao::releaseDelivery(const QString& dedupeKey)
{
    // The receipt is really deleted, not stamped, because a row left behind would make the next
    // claim's insert be ignored.
    m_db.customStatement(QStringLiteral("DELETE FROM notification_receipts WHERE dedupe_key = ?1"), {dedupeKey},
                         {{kNotificationReceipts, TableUpdate::Kind::Delete}});
}

} // namespace korvane
