/*
 * Tests the rules behind the members sheet: who may manage members, which rows they may change,
 * which roles can be given out, and how an owner without a membership row gets into the list. The
 * first test sets a table of viewers against five sample rows, and the second passes a list of two
 * members through membersWithOwner.
 */
#include "features/members/domain/members_sheet_rules.h"

#include <gtest/gtest.h>

namespace korvane {

namespace {

ProjectMember member(const QString& userId, MemberRole role)
{
    ProjectMember entry;
    // A stored row for user b gets the id row-b, which cannot be mistaken for the owner:a form of
    // an added owner row.
    entry.id = QStringLiteral("row-") + userId;
    entry.userId = userId;
    entry.role = role;
    return entry;
}

} // namespace

TEST(MembersSheetRulesTest, WhoManagesAndWhichRowsTheyMayChange)
{
    using R = MemberRole;
    const std::optional<R> none;
    // The creator "x" is somebody else, so there only the viewer's role counts. An owner may
    // change another admin while an admin may not, and neither may change another owner. A creator
    // without a row gets the same answers as an owner, and a signed-out viewer gets none of these
    // rights even with Owner as the role.
    const struct Case {
        const char* name;
        std::optional<QString> me;
        std::optional<R> myRole;
        std::optional<QString> creator;
        bool manages;
        // Editable: another owner, another admin, a member, a viewer, oneself.
        bool owner, admin, plain, viewer, self;
    } cases[] = {
        {"owner", QStringLiteral("me"), R::Owner, QStringLiteral("x"), true, false, true, true, true, false},
        {"admin", QStringLiteral("me"), R::Admin, QStringLiteral("x"), true, false, false, true, true, false},
        {"creator without a row", QStringLiteral("me"), none, QStringLiteral("me"), true, false, true, true, true, false},
        {"member", QStringLiteral("me"), R::Member, QStringLiteral("x"), false, false, false, false, false, false},
        {"viewer", QStringLiteral("me"), R::Viewer, QStringLiteral("x"), false, false, false, false, false, false},
        {"stranger", QStringLiteral("me"), none, QStringLiteral("x"), false, false, false, false, false, false},
        {"signed out", std::nullopt, R::Owner, std::nullopt, false,
         false, false, false, false, false},
        {"no creator known", QStringLiteral("me"), none, std::nullopt, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MembersViewer viewer{c.me, c.myRole, c.creator};
        EXPECT_EQ(canManageMembers(viewer), c.manages);
        EXPECT_EQ(isMemberEditable(member(QStringLiteral("o"), R::Owner), viewer), c.owner);
        EXPECT_EQ(isMemberEditable(member(QStringLiteral("a"), R::Admin), viewer), c.admin);
        EXPECT_EQ(isMemberEditable(member(QStringLiteral("m"), R::Member), viewer), c.plain);
        EXPECT_EQ(isMemberEditable(member(QStringLiteral("v"), R::Viewer), viewer), c.viewer);
        // One's own row is closed in all cases. The creator without a row is checked with a Member
        // row, a role they could change for anybody else.
        EXPECT_EQ(isMemberEditable(member(QStringLiteral("me"), c.myRole.value_or(R::Member)), viewer), c.self);
    }
    // Owner is missing because ownership is not handed out from this list; the comparison also
    // fixes the order.
    EXPECT_EQ(assignableRoles(), (QList<MemberRole>{R::Admin, R::Member, R::Viewer}));
}

TEST(MembersSheetRulesTest, TheOwnerStandsFirstOnlyWithoutARowOfTheirOwn)
{
    const QList<ProjectMember> members{member(QStringLiteral("b"), MemberRole::Member),
                                       member(QStringLiteral("c"), MemberRole::Viewer)};
    OwnerProfile profile;
    profile.email = QStringLiteral("anna@example.ru");
    profile.displayName = QStringLiteral("Анна");

    // User a is not among b and c, so a row is made up for them from the profile and put in front.
    const QList<ProjectMember> withOwner = membersWithOwner(members, QStringLiteral("p"), QStringLiteral("a"), profile);
    ASSERT_EQ(withOwner.size(), 3);
    EXPECT_EQ(withOwner[0].id, QStringLiteral("owner:a"));
    EXPECT_EQ(withOwner[0].projectId, QStringLiteral("p"));
    EXPECT_EQ(withOwner[0].role, MemberRole::Owner);
    EXPECT_EQ(withOwner[0].shownName(), QStringLiteral("Анна"));
    // The stored members follow unchanged and in their old order.
    EXPECT_EQ(withOwner.mid(1), members);

    // An owner with a membership row keeps the row's place; no owner, no extra row.
    EXPECT_EQ(membersWithOwner(members, QStringLiteral("p"), QStringLiteral("c"), profile), members);
    EXPECT_EQ(membersWithOwner(members, QStringLiteral("p"), std::nullopt, profile), members);
    // An empty owner id counts as no owner, so no nameless row appears at the top.
    EXPECT_EQ(membersWithOwner(members, QStringLiteral("p"), QString(), profile), members);
    EXPECT_TRUE(membersWithOwner({}, QStringLiteral("p"), std::nullopt, profile).isEmpty());
}

} // namespace korvane
