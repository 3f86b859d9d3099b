#include "database/daos/pinned_info_conflict.h"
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
        std::optional<QString> owner;
        std::optional<QString> role;
        bool canEdit;
    };
    const QString me = QStringLiteral("me");
    const QString other = QStringLiteral("other");
    const QList<Case> cases{
        {"owner without membership", me, me, std::nullopt, true},
        {"owner listed as member", me, me, QStringLiteral("member"), true},
        {"admin", me, other, QStringLiteral("admin"), true},
        {"member", me, other, QStringLiteral("member"), false},
        {"viewer", me, other, QStringLiteral("viewer"), false},
        {"stranger", me, other, std::nullopt, false},
        {"no owner, no role", me, std::nullopt, std::nullopt, true},
        {"signed out on owned project", std::nullopt, other, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canEditPinnedInfo(c.user, c.owner, c.role), c.canEdit);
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
    EXPECT_EQ(controller.save(QStringLiteral("p"), QStringLiteral("первый"), 0, false).revision, 1);
    EXPECT_EQ(controller.save(QStringLiteral("p"), QStringLiteral("второй"), 1, false).revision, 2);
    EXPECT_THROW(controller.save(QStringLiteral("p"), QStringLiteral("старый"), 1, false), PinnedInfoConflict);
    EXPECT_EQ(valueOf(note)->body, QStringLiteral("второй"));
    EXPECT_EQ(controller.save(QStringLiteral("p"), QStringLiteral("мой"), 1, true).revision, 3);
    controller.clear(QStringLiteral("p"));
    EXPECT_FALSE(valueOf(note).has_value());

    const auto collapsed = pinnedInfoCollapsedProvider.watch(scope(), QStringLiteral("p"));
    EXPECT_FALSE(valueOf(collapsed));
    controller.setCollapsed(QStringLiteral("p"), true);
    EXPECT_TRUE(valueOf(collapsed));
}

} // namespace
} // namespace korvane
