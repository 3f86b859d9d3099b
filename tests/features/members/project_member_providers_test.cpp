#include "database/daos/members_dao.h"
#include "features/members/application/members_providers.h"
#include "features/members/application/project_member_providers.h"
#include "fake_remote_calls.h"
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
// on this device has no owner row until the backend adds one, and its creator edits
// it; a row that says otherwise (written by someone else) takes nothing from them.
TEST_F(ProjectMemberProvidersTest, TheCreatorEditsWhateverTheirRowSays)
{
    addProjectMadeBy(QStringLiteral("p-mine"), QStringLiteral("u-me"));
    const auto canEdit = canEditProjectProvider.watch(scope(), QStringLiteral("p-mine"));
    const auto role = myProjectRoleProvider.watch(scope(), QStringLiteral("p-mine"));
    EXPECT_TRUE(valueOf(canEdit));

    db().membersDao().addMember(QStringLiteral("p-mine"), QStringLiteral("u-me"), QStringLiteral("viewer"));
    EXPECT_TRUE(valueOf(canEdit));
    EXPECT_EQ(valueOf(role), MemberRole::Owner);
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

// The profiles of a project's members are fetched while someone watches them, once
// per set of member ids: a role or a profile changing fetches nothing, a person
// joining fetches again.
TEST_F(ProjectMemberProvidersTest, MemberProfilesAreFetchedOncePerSetOfMembers)
{
    auto remote = std::make_shared<test::FakeRemoteCalls>();
    remote->answerWithProfile(QStringLiteral("u-anna"), QStringLiteral("Анна"));
    scope().overrideWithValue(remoteCallsProvider, std::static_pointer_cast<RemoteCalls>(remote));
    addProjectMadeBy(QStringLiteral("p"), QStringLiteral("u-me"));
    const auto profiles = projectMemberProfilesProvider.watch(scope(), QStringLiteral("p"));
    EXPECT_EQ(valueOf(profiles), QString());
    EXPECT_TRUE(remote->selects.isEmpty()); // nobody to fetch

    db().membersDao().addMember(QStringLiteral("p"), QStringLiteral("u-anna"), QStringLiteral("member"));
    db().membersDao().addMember(QStringLiteral("p"), QStringLiteral("u-boris"), QStringLiteral("viewer"));
    EXPECT_EQ(valueOf(profiles), QStringLiteral("u-anna,u-boris"));
    ASSERT_EQ(remote->selects.size(), 1);
    EXPECT_EQ(remote->selects.first().table, QStringLiteral("profiles"));
    // What was fetched is what the members' list shows.
    const auto members = projectMemberListProvider.watch(scope(), QStringLiteral("p"));
    const auto member = [&](const QString& userId) {
        for (const ProjectMember& m : valueOf(members)) {
            if (m.userId == userId)
                return m;
        }
        return ProjectMember{};
    };
    EXPECT_EQ(member(QStringLiteral("u-anna")).shownName(), QStringLiteral("Анна"));

    const QString borisRow = member(QStringLiteral("u-boris")).id;
    db().membersDao().updateMemberRole(borisRow, QStringLiteral("admin"));
    db().membersDao().upsertMemberProfile(QStringLiteral("u-boris"), {.email = std::nullopt, .displayName = QStringLiteral("Борис")});
    settle();
    EXPECT_EQ(remote->selects.size(), 1);

    db().membersDao().addMember(QStringLiteral("p"), QStringLiteral("u-vera"), QStringLiteral("member"));
    EXPECT_EQ(valueOf(profiles), QStringLiteral("u-anna,u-boris,u-vera"));
    EXPECT_EQ(remote->selects.size(), 2);
}

} // namespace
} // namespace korvane
