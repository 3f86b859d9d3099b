/*
 * Table tests for the rules on project roles: reading and naming a role, the role left after
 * adding someone, who may change whose membership, and who may edit a project. An absent role is a
 * value of its own in these tables and means, depending on the column, no membership row, a new
 * member or a removal. Where the project's creator is known, that user counts as owner with or
 * without a row.
 */
#include "features/members/domain/member_role_rules.h"

#include <gtest/gtest.h>

namespace korvane {

namespace {

using Role = std::optional<MemberRole>;
constexpr Role kNone = std::nullopt;

} // namespace

TEST(MemberRoleRulesTest, RoleTextsReadAndWriteBack)
{
    // Case and surrounding spaces do not matter. Text that names no role, such as "" or "guest",
    // reads as Member instead of failing.
    const struct {
        const char* text;
        MemberRole role;
    } cases[] = {
        {"owner", MemberRole::Owner},   {"ADMIN", MemberRole::Admin}, {" Viewer ", MemberRole::Viewer},
        {"member", MemberRole::Member}, {"", MemberRole::Member},     {"guest", MemberRole::Member},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(memberRoleFromText(QString::fromUtf8(c.text)), c.role);
    }
    // The name written for a role must read back as that same role, so the writer and the reader
    // have to change together.
    for (MemberRole role : {MemberRole::Owner, MemberRole::Admin, MemberRole::Member, MemberRole::Viewer}) {
        EXPECT_EQ(memberRoleFromText(memberRoleName(role)), role);
        EXPECT_FALSE(memberRoleDescription(role).isEmpty());
    }
    EXPECT_EQ(memberRoleDescription(MemberRole::Viewer), QStringLiteral("Только просмотр, без изменений"));
}

TEST(MemberRoleRulesTest, AddingNeverDemotesAManager)
{
    // The result is the higher of the existing role and Member: no row and Viewer both become
    // Member, while Admin and Owner stay as they are.
    const struct {
        Role existing;
        MemberRole after;
    } cases[] = {
        {kNone, MemberRole::Member},
        {MemberRole::Viewer, MemberRole::Member},
        {MemberRole::Member, MemberRole::Member},
        {MemberRole::Admin, MemberRole::Admin},
        {MemberRole::Owner, MemberRole::Owner},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roleAfterAdd(c.existing), c.after);
}

TEST(MemberRoleRulesTest, OnlyManagersChangeMembership)
{
    // The actor has to be an admin or an owner. An owner's row stays closed even to another owner,
    // an admin's row is open to owners only, and the owner role cannot be handed out: Owner
    // turning Admin into Member passes, Admin removing Admin does not.
    const struct {
        Role actor;
        Role target;  // none: a new member
        Role newRole; // none: a removal
        bool allowed;
    } cases[] = {
        {kNone, kNone, MemberRole::Member, false},
        {MemberRole::Viewer, kNone, MemberRole::Member, false},
        {MemberRole::Member, MemberRole::Viewer, kNone, false},
        {MemberRole::Admin, kNone, MemberRole::Member, true},
        {MemberRole::Owner, kNone, MemberRole::Member, true},
        {MemberRole::Admin, MemberRole::Member, MemberRole::Viewer, true},
        {MemberRole::Admin, MemberRole::Viewer, kNone, true},
        {MemberRole::Admin, MemberRole::Owner, kNone, false},
        {MemberRole::Owner, MemberRole::Owner, MemberRole::Member, false},
        {MemberRole::Admin, MemberRole::Admin, kNone, false},
        {MemberRole::Owner, MemberRole::Admin, MemberRole::Member, true},
        {MemberRole::Owner, MemberRole::Member, MemberRole::Owner, false},
    };
    for (const auto& c : cases) {
        // The rows carry no names, so the trace prints the three roles as numbers, with -1 for an
        // absent one.
        SCOPED_TRACE(testing::Message() << "actor " << (c.actor ? int(*c.actor) : -1) << " target "
                                        << (c.target ? int(*c.target) : -1) << " new "
                                        << (c.newRole ? int(*c.newRole) : -1));
        // The function returns the reason for a refusal, so empty text means that the change is
        // allowed.
        EXPECT_EQ(memberChangeRefusal(c.actor, c.target, c.newRole).isEmpty(), c.allowed);
    }
}

// The one reading of a role: the creator is the owner whatever a row says, anyone
// else has their row's role.
TEST(MemberRoleRulesTest, ProjectRoleOfPutsTheCreatorFirst)
{
    const std::optional<QString> me = QStringLiteral("u-me");
    const std::optional<QString> other = QStringLiteral("u-other");
    // Without a user there is no role, even beside a row that says Owner. Two empty ids are equal
    // as strings, yet must not make an unknown user the creator, so that case expects no role too.
    const struct {
        const char* name;
        std::optional<QString> user;
        std::optional<QString> creator;
        Role membership;
        Role role;
    } cases[] = {
        {"the creator without a row", me, me, kNone, MemberRole::Owner},
        {"the creator whose row says viewer", me, me, MemberRole::Viewer, MemberRole::Owner},
        {"the creator whose row says admin", me, me, MemberRole::Admin, MemberRole::Owner},
        {"a member", me, other, MemberRole::Member, MemberRole::Member},
        {"a co-owner by row", me, other, MemberRole::Owner, MemberRole::Owner},
        {"a stranger", me, other, kNone, kNone},
        {"a project without a creator", me, std::nullopt, MemberRole::Viewer, MemberRole::Viewer},
        {"signed out", std::nullopt, std::nullopt, MemberRole::Owner, kNone},
        {"an empty user id", QString(), QString(), MemberRole::Owner, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(projectRoleOf(c.user, c.creator, c.membership), c.role);
    }
}

TEST(MemberRoleRulesTest, UserIdShape)
{
    EXPECT_TRUE(looksLikeUserId(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")));
    EXPECT_TRUE(looksLikeUserId(QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E")));
    // One trailing space is enough to fail, so typed text has to be trimmed before it is checked.
    EXPECT_FALSE(looksLikeUserId(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e ")));
    EXPECT_FALSE(looksLikeUserId(QStringLiteral("anna@mail.ru")));
}

TEST(MemberRoleRulesTest, WhoMayEditAProject)
{
    const std::optional<QString> me = QStringLiteral("u-me");
    const std::optional<QString> other = QStringLiteral("u-other");
    // Being the creator outweighs a viewer row and a missing row. A missing user outweighs
    // everything: signed out with Owner as the role still gives false. An absent creator matches
    // nobody, so a user without a role may not edit such a project.
    const struct {
        const char* name;
        Role myRole;
        std::optional<QString> creator;
        std::optional<QString> user;
        bool editable;
    } cases[] = {
        {"owner", MemberRole::Owner, other, me, true},
        {"admin", MemberRole::Admin, other, me, true},
        {"member", MemberRole::Member, other, me, true},
        {"viewer", MemberRole::Viewer, other, me, false},
        {"the creator whose row says viewer", MemberRole::Viewer, me, me, true},
        {"the creator without a membership row", kNone, me, me, true},
        {"a stranger", kNone, other, me, false},
        {"a project without a creator", kNone, std::nullopt, me, false},
        {"signed out", MemberRole::Owner, me, std::nullopt, false},
        {"an empty user id", kNone, QString(), QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canEditProject(c.myRole, c.creator, c.user), c.editable);
    }
}

} // namespace korvane
