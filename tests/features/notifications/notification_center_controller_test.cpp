/*
 * Checks how single preference switches are saved for the signed-in user. Writes go through the
 * controller, and the result is read back through the prefs provider or straight from the DAO, all
 * on the fixture's database. The current user must be set before a write, or nothing is stored.
 */
#include "database/daos/notification_dao.h"
#include "database/korvane_database.h"
#include "features/auth/application/current_user.h"
#include "features/notifications/application/notification_center_controller.h"
#include "features/notifications/application/notification_prefs_providers.h"
#include "database/database_providers.h"
#include "support/database_fixture.h"
#include "support/temp_database.h"

namespace korvane {
namespace {

class NotificationCenterControllerTest : public test::DatabaseFixture
{
protected:
    // The scope holds a pointer to the fixture's database. As a member of the derived class it is
    // destroyed before the base fixture.
    NotificationCenterControllerTest() { scope.overrideWithValue(databaseProvider, &db()); }
    // The current user is not held by the fixture, so it is reset here to keep the next test
    // signed out.
    ~NotificationCenterControllerTest() override { setCurrentUserId(std::nullopt); }

    ProviderScope scope;
};

TEST_F(NotificationCenterControllerTest, OneFlagCreatesTheRowWithTheOthersOnAndLaterFlagsKeepTheRest)
{
    setCurrentUserId(QStringLiteral("u1"));
    auto prefs = scope.read(notificationPrefsProvider);
    test::drainEvents();
    ASSERT_TRUE(prefs->value().hasData());
    // Two layers: the outer value says the query has answered, the inner optional says whether a
    // row exists.
    EXPECT_FALSE(prefs->value().value().has_value()); // no row yet: every switch shows on

    NotificationPrefFlags mentionsOff;
    mentionsOff.mentions = false;
    EXPECT_TRUE(scope.read(notificationCenterControllerProvider)->setPrefs(mentionsOff));
    // Sets only pushEnabled. The mentions switch turned off by the first write must stay off,
    // which shows that unset flags leave the stored row alone.
    NotificationPrefFlags pushOff;
    pushOff.pushEnabled = false;
    scope.read(notificationCenterControllerProvider)->setPrefs(pushOff);
    test::drainEvents();
    ASSERT_TRUE(prefs->value().value().has_value());
    const NotificationPrefEntry row = *prefs->value().value();
    EXPECT_FALSE(row.mentions);
    EXPECT_FALSE(row.pushEnabled);
    EXPECT_TRUE(row.assignments && row.comments && row.membership && row.showPreview);
}

TEST_F(NotificationCenterControllerTest, SignedOutStoresNothing)
{
    NotificationPrefFlags flags;
    flags.comments = false;
    // No user was set in this test, so the call reports false.
    EXPECT_FALSE(scope.read(notificationCenterControllerProvider)->setPrefs(flags));
    EXPECT_FALSE(db().notificationDao().prefsFor(QStringLiteral("u1")).has_value());
}

} // namespace
} // namespace korvane
