/*
 * Provides the signed-in user's preferences as a live query, and the controller that changes them.
 * Both look up the user when they run, not when they are built, so they stay valid across an
 * account switch.
 */
#include "features/notifications/application/notification_prefs_providers.h"

#include "database/daos/notification_dao.h"
#include "database/korvane_database.h"
#include "features/auth/application/current_user.h"
#include "features/notifications/application/notification_center_controller.h"
#include "database/database_providers.h"

namespace korvane {

const Provider<std::shared_ptr<LiveQuery<std::optional<NotificationPrefEntry>>>> notificationPrefsProvider{
    "notificationPrefsProvider", [](ProviderScope& scope) {
        KorvaneDatabase* db = scope.read(databaseProvider);
        // The query keeps the bare database pointer, so the database has to outlive it.
        auto prefs = db->watch<std::optional<NotificationPrefEntry>>(
            {QStringLiteral("notification_prefs")}, [db]() -> std::optional<NotificationPrefEntry> {
                const std::optional<QString> userId = currentUserId();
                if (!userId)
                    return std::nullopt;
                return db->notificationDao().prefsFor(*userId);
            });
        // Signing in or out need not touch the preferences table, so the query is invalidated
        // explicitly.
        QObject::connect(&signedInUserChanges(), &SignedInUserChanges::changed, prefs.get(), &LiveQueryBase::invalidate);
        return prefs;
    }};

const Provider<std::shared_ptr<NotificationCenterController>> notificationCenterControllerProvider{
    "notificationCenterControllerProvider", [](ProviderScope& scope) {
        // The controller gets a function, not an id, and holds a reference to the database's DAO.
        return std::make_shared<NotificationCenterController>(scope.read(databaseProvider)->notificationDao(),
                                                              [] { return currentUserId(); });
    }};

} // namespace korvane
