#include "database/daos/members_dao.h"
#include "features/members/application/project_member_providers.h"
#include "support/provider_fixture.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

class ProjectMemberProvidersTest : public test::ProviderFixture
{
protected:
    ProjectMemberProvidersTest() { setCurrentUserId(QStringLiteral("u-me")); }
    ~ProjectMemberProvidersTest() override { setCurrentUserId(std::nullopt); }

    void addProjectMadeBy(const QString& id, const QString& creator)
    {
        auto project = ProjectsCompanion::insert(id, QStringLiteral("Дача"));
        project.userId = Value<QString>(creator);
        db().insert(db().projects(), project);
    }
};

// The editor, the comments and the project screens share this answer: a project made
// on this device has no owner row until the backend adds one, and its creator edits it.
TEST_F(ProjectMemberProvidersTest, TheCreatorEditsWithoutAMembershipRowUntilMadeAViewer)
{
    addProjectMadeBy(QStringLiteral("p-mine"), QStringLiteral("u-me"));
    const auto canEdit = canEditProjectProvider.watch(scope(), QStringLiteral("p-mine"));
    EXPECT_TRUE(valueOf(canEdit));

    db().membersDao().addMember(QStringLiteral("p-mine"), QStringLiteral("u-me"), QStringLiteral("viewer"));
    EXPECT_FALSE(valueOf(canEdit));
}

// The members sheet, the invite links and the controller read the same role: the
// creator without a row is the owner.
TEST_F(ProjectMemberProvidersTest, TheCreatorWithoutARowIsTheOwner)
{
    addProjectMadeBy(QStringLiteral("p-mine"), QStringLiteral("u-me"));
    addProjectMadeBy(QStringLiteral("p-theirs"), QStringLiteral("u-other"));
    const auto mine = myProjectRoleProvider.watch(scope(), QStringLiteral("p-mine"));
    const auto theirs = myProjectRoleProvider.watch(scope(), QStringLiteral("p-theirs"));
    EXPECT_EQ(valueOf(mine), MemberRole::Owner);
    EXPECT_EQ(valueOf(theirs), std::nullopt);
    db().membersDao().addMember(QStringLiteral("p-theirs"), QStringLiteral("u-me"), QStringLiteral("admin"));
    EXPECT_EQ(valueOf(theirs), MemberRole::Admin);
}

TEST_F(ProjectMemberProvidersTest, AnotherUsersProjectNeedsAMembershipThatIsNotViewer)
{
    addProjectMadeBy(QStringLiteral("p-theirs"), QStringLiteral("u-other"));
    const auto canEdit = canEditProjectProvider.watch(scope(), QStringLiteral("p-theirs"));
    EXPECT_FALSE(valueOf(canEdit));

    db().membersDao().addMember(QStringLiteral("p-theirs"), QStringLiteral("u-me"), QStringLiteral("member"));
    EXPECT_TRUE(valueOf(canEdit));

    // A project this device does not have reads as not editable.
    EXPECT_FALSE(valueOf(canEditProjectProvider.watch(scope(), QStringLiteral("p-gone"))));
}

} // namespace
} // namespace korvane
