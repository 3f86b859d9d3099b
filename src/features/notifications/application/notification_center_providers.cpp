/*
 * Builds the live queries behind the unread count and the inbox. Both come from the DAO and pass
 * through followSignedInUser(), which ties them to account changes before they are handed out.
 */
#include "features/notifications/application/notification_center_providers.h"

#include "database/daos/notification_dao.h"
#include "features/notifications/application/notification_dao_provider.h"
#include "shared/backend/current_user.h"

namespace korvane {

namespace {

// The DAO's queries read the signed-in user at each run; a switch must rerun them.
template<typename T>
std::shared_ptr<LiveQuery<T>> followSignedInUser(std::shared_ptr<LiveQuery<T>> query)
{
    // The query is the receiver, so the connection ends with it and does not keep it alive.
    QObject::connect(&signedInUserChanges(), &SignedInUserChanges::changed, query.get(), &LiveQueryBase::invalidate);
    return query;
}

} // namespace

const Provider<std::shared_ptr<LiveQuery<qint64>>> unreadNotificationsProvider{
    "unreadNotificationsProvider",
    [](ProviderScope& scope) { return followSignedInUser(scope.read(notificationDaoProvider)->watchUnreadCount()); }};

const Provider<std::shared_ptr<LiveQuery<QList<NotificationEntry>>>> notificationInboxProvider{
    "notificationInboxProvider",
    [](ProviderScope& scope) { return followSignedInUser(scope.read(notificationDaoProvider)->watchInbox()); }};

} // namespace korvane
