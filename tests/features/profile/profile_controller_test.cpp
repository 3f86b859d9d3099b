#include "features/profile/application/profile_controller.h"
#include "features/profile/domain/avatar_source_policy.h"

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

    controller.updateProfile(QStringLiteral("https://cdn.example.com/a.png"), std::nullopt);
    row = db().profileDao().findProfile(QStringLiteral("user-1"));
    EXPECT_EQ(row->displayName, QStringLiteral("Анна"));
    EXPECT_EQ(row->avatarUrl, QStringLiteral("https://cdn.example.com/a.png"));
}

TEST_F(ProfileControllerTest, WithoutAUserNothingIsWritten)
{
    controllerFor(std::nullopt).updateProfile(std::nullopt, QStringLiteral("Никто"));
    controllerFor(QString()).updateProfile(std::nullopt, QStringLiteral("Никто"));
    EXPECT_FALSE(db().profileDao().findProfile(QString()).has_value());
}

TEST(AvatarSourcePolicyTest, AllowsOnlyHttpsFromTheNamedHosts)
{
    const AvatarSourcePolicy policy({QStringLiteral("backend.example.com"), QStringLiteral("127.0.0.1")});
    struct Case
    {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://backend.example.com/storage/v1/a.png", true},
        {"https://cdn.backend.example.com/a.png", true},
        {"http://backend.example.com/a.png", false},
        {"https://evilbackend.example.com/a.png", false},
        {"https://backend.example.com.evil.org/a.png", false},
        {"https://user@backend.example.com/a.png", false},
        {"file:///etc/passwd", false},
        {"http://127.0.0.1:54321/a.png", true},
        {"ftp://backend.example.com/a.png", false},
        {"not a url", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(policy.allows(QUrl(QString::fromUtf8(c.url))), c.allowed);
    }
}

} // namespace
} // namespace korvane
