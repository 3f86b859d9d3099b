/*
 * Checks that a profile save changes only the values it is given and that a save without a user
 * writes nothing. The controller writes through the profile DAO of the fixture's database, and the
 * tests read the row back through the same DAO.
 */
#include "features/profile/application/profile_controller.h"

#include "database/daos/profile_dao.h"
#include "database/korvane_database.h"
#include "support/database_fixture.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

class ProfileControllerTest : public test::DatabaseFixture
{
protected:
    ProfileController controllerFor(std::optional<QString> userId)
    {
        // The lambda keeps its own copy of the id, so the controller can be used after this call
        // has returned.
        return ProfileController(db().profileDao(), [userId] { return userId; });
    }
};

TEST_F(ProfileControllerTest, FirstSaveCreatesTheRowAndLaterSavesKeepAbsentValues)
{
    ProfileController controller = controllerFor(QStringLiteral("user-1"));
    controller.updateProfile(std::nullopt, QStringLiteral("Анна"));
    std::optional<ProfileEntry> row = db().profileDao().findProfile(QStringLiteral("user-1"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->displayName, QStringLiteral("Анна"));
    EXPECT_FALSE(row->avatarUrl.has_value());

    // The absent name means "keep", not "clear", so the row ends up with values from both saves.
    controller.updateProfile(QStringLiteral("https://cdn.example.com/a.png"), std::nullopt);
    row = db().profileDao().findProfile(QStringLiteral("user-1"));
    EXPECT_EQ(row->displayName, QStringLiteral("Анна"));
    EXPECT_EQ(row->avatarUrl, QStringLiteral("https://cdn.example.com/a.png"));
}

TEST_F(ProfileControllerTest, WithoutAUserNothingIsWritten)
{
    controllerFor(std::nullopt).updateProfile(std::nullopt, QStringLiteral("Никто"));
    controllerFor(QString()).updateProfile(std::nullopt, QStringLiteral("Никто"));
    // An empty id counts as no user; had the second call written anyway, its row would be found
    // under this id.
    EXPECT_FALSE(db().profileDao().findProfile(QString()).has_value());
}

} // namespace
} // namespace korvane
