/*
 * Checks who may edit a project's pinned note and what happens when two saves start from the same
 * revision. The rights table goes through projectRoleOf() and then canEditPinnedInfo(). The other
 * test saves through the controller while watching the note, so it sees both the returned
 * revisions and what watchers get.
 */
#include "database/daos/pinned_info_conflict.h"
#include "features/members/domain/member_role_rules.h"
#include "features/project_info/application/pinned_info_providers.h"
#include "features/projects/projects_fixture.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(PinnedInfoRights, OwnerAndAdminsEdit)
{
    struct Case
    {
        const char* name;
        std::optional<QString> user;
        std::optional<QString> creator;
        std::optional<MemberRole> membership;
        bool canEdit;
    };
    const QString me = QStringLiteral("me");
    const QString other = QStringLiteral("other");
    // Having created the project outweighs the membership row, so a viewer row does not take the
    // right away. With no known creator even a user without a role may edit.
    const QList<Case> cases{
        {"creator without membership", me, me, std::nullopt, true},
        {"creator whose row says viewer", me, me, MemberRole::Viewer, true},
        {"admin", me, other, MemberRole::Admin, true},
        {"member", me, other, MemberRole::Member, false},
        {"viewer", me, other, MemberRole::Viewer, false},
        {"stranger", me, other, std::nullopt, false},
        {"no creator, no role", me, std::nullopt, std::nullopt, true},
        {"signed out on a created project", std::nullopt, other, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canEditPinnedInfo(projectRoleOf(c.user, c.creator, c.membership), c.creator), c.canEdit);
    }
}

class PinnedInfoTest : public test::ProjectsFixture
{
};

TEST_F(PinnedInfoTest, AStaleSaveIsAConflictUnlessForced)
{
    addProject(QStringLiteral("p"), QStringLiteral("Ремонт"));
    PinnedInfoController& controller = *scope().read(pinnedInfoControllerProvider);
    const auto note = projectPinnedInfoProvider.watch(scope(), QStringLiteral("p"));
    // Revision 0 as the base means that no note exists yet.
    EXPECT_EQ(controller.save(QStringLiteral("p"), QStringLiteral("первый"), 0, false).revision, 1);
    EXPECT_EQ(controller.save(QStringLiteral("p"), QStringLiteral("второй"), 1, false).revision, 2);
    // The stored revision is 2 by now, so a save based on 1 is refused and the text stays as it
    // was.
    EXPECT_THROW(controller.save(QStringLiteral("p"), QStringLiteral("старый"), 1, false), PinnedInfoConflict);
    EXPECT_EQ(valueOf(note)->body, QStringLiteral("второй"));
    // Forcing skips the comparison but still counts on from the stored revision: 2 becomes 3,
    // whatever base was given.
    EXPECT_EQ(controller.save(QStringLiteral("p"), QStringLiteral("мой"), 1, true).revision, 3);
    controller.clear(QStringLiteral("p"));
    EXPECT_FALSE(valueOf(note).has_value());

    const auto collapsed = pinnedInfoCollapsedProvider.watch(scope(), QStringLiteral("p"));
    // Until a choice is stored, the note counts as expanded.
    EXPECT_FALSE(valueOf(collapsed));
    controller.setCollapsed(QStringLiteral("p"), true);
    EXPECT_TRUE(valueOf(collapsed));
}

} // namespace
} // namespace korvane
