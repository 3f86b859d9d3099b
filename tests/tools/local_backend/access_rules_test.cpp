/*
 * Checks, through HTTP requests to a local backend, what account A may and may not change in a
 * project owned by B. The suite signs up three accounts once and shares them through static
 * fields, while makeWorld() creates fresh rows for each case. A case sends its request as A, and
 * the outcome is then mostly judged by reading the rows back as B, because an answer alone does
 * not show what was stored. The first two tests cover refused or ineffective writes, the last one
 * the writes that must keep working.
 */
#include "backend_test.h"

#include <QUuid>

#include <functional>

namespace korvane::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Keeps the first 12 of the 32 hex digits of a random UUID, which come before its version digit,
// so all of them are random: "bp" may give "bp-3f2a9c01d4e7". The prefix makes rows recognisable
// in failure output.
QString newId(const QString& prefix)
{
    return prefix + u'-' + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// Two accounts: the attacker A and the victim B. Each case gets new projects, so
// cases never see each other's rows.
class AccessRulesTest : public BackendTest
{
protected:
    // The base set-up runs first because s_backend is dereferenced right after it. The accounts
    // then serve every test of the suite, so a row leaked to B in one case can still be seen by
    // later ones.
    static void SetUpTestSuite()
    {
        BackendTest::SetUpTestSuite();
        BackendHttp setup(*s_backend);
        s_attacker = setup.signUp(u"attacker"_s);
        s_victim = setup.signUp(u"victim"_s);
        s_third = setup.signUp(u"third"_s);
    }

    // Ids of the rows made for one case. A "victim" field lies in B's project, even when the row
    // describes A, and victimMembership stays empty for a stranger.
    struct World
    {
        QString victimProject; // B owns it; A has `role` there (or none)
        QString victimTask;
        QString victimSection;
        QString victimMembership; // A's membership row in B's project, when A has a role
        QString thirdMembership;  // a co-member's row in B's project
        QString attackerProject;
        QString attackerTask;
    };

    // Plain inserts leave `prefer` empty. With "resolution=merge-duplicates" the same request
    // becomes an upsert, which changes the existing row when the id is already taken.
    HttpResult post(const TestAccount& account, const QString& table, const QJsonObject& row, const QByteArray& prefer = {})
    {
        return http.rest("POST", table, account.accessToken, jsonBytes(row), prefer);
    }

    // The id is a filter in the query, not part of the path, so an id that A cannot see selects
    // zero rows instead of failing. The body carries just the changed columns.
    HttpResult patch(const TestAccount& account, const QString& table, const QString& id, const QJsonObject& changes)
    {
        return http.rest("PATCH", table + u"?id=eq."_s + id, account.accessToken, jsonBytes(changes));
    }

    // A row as B (its owner) reads it; empty when gone.
    QJsonObject victimRow(const QString& table, const QString& id)
    {
        // first() on an empty array gives an undefined value, and toObject() turns that into an
        // empty object. Callers can therefore test isEmpty() or compare a field without checking
        // for the row first.
        return http.rest("GET", table + u"?id=eq."_s + id, s_victim.accessToken).array().first().toObject();
    }

    // Creates B's project with a task, a section and one co-member, then A's own project with a
    // task. An empty role leaves A a stranger to B's project. The checks are EXPECTs, so a failed
    // insert is reported but the world is still returned.
    World makeWorld(const QString& attackerRole)
    {
        // Filled by position, so the order must follow the fields of World. The empty fourth entry
        // is victimMembership, set further down only when A gets a role.
        World world{newId(u"bp"_s), newId(u"bt"_s), newId(u"bs"_s), {}, newId(u"bm"_s), newId(u"ap"_s), newId(u"at"_s)};
        // The project comes first because the task, section and membership rows all name it.
        EXPECT_EQ(post(s_victim, u"projects"_s, {{"id", world.victimProject}, {"name", "B"}, {"user_id", s_victim.userId}}).status, 201);
        // Later checks rely on these values: the title "B's" shows that the task is untouched, and
        // revision 1 is the base that the task patches send.
        EXPECT_EQ(post(s_victim, u"tasks"_s, {{"id", world.victimTask}, {"title", "B's"}, {"project_id", world.victimProject},
                                                {"user_id", s_victim.userId}, {"revision", 1}}).status, 201);
        EXPECT_EQ(post(s_victim, u"sections"_s, {{"id", world.victimSection}, {"name", "S"}, {"project_id", world.victimProject},
                                                   {"user_id", s_victim.userId}}).status, 201);
        // Gives the project one membership row in every world, so the expected count is 1 for a
        // stranger and 2 once A is added.
        EXPECT_EQ(post(s_victim, u"project_members"_s, {{"id", world.thirdMembership}, {"project_id", world.victimProject},
                                                          {"user_id", s_third.userId}, {"role", "member"}}).status, 201);
        if (!attackerRole.isEmpty()) {
            world.victimMembership = newId(u"am"_s);
            EXPECT_EQ(post(s_victim, u"project_members"_s, {{"id", world.victimMembership}, {"project_id", world.victimProject},
                                                              {"user_id", s_attacker.userId}, {"role", attackerRole}}).status, 201);
        }
        // A needs rows of its own for the cases that try to move or hand over something A
        // rightfully owns.
        EXPECT_EQ(post(s_attacker, u"projects"_s, {{"id", world.attackerProject}, {"name", "A"}, {"user_id", s_attacker.userId}}).status, 201);
        EXPECT_EQ(post(s_attacker, u"tasks"_s, {{"id", world.attackerTask}, {"title", "A's"}, {"project_id", world.attackerProject},
                                                  {"user_id", s_attacker.userId}, {"revision", 1}}).status, 201);
        return world;
    }

    static inline TestAccount s_attacker;
    static inline TestAccount s_victim;
    static inline TestAccount s_third;
};

// Writes that must be refused outright with 42501.
TEST_F(AccessRulesTest, ForgedWritesAreRefused)
{
    struct Case
    {
        const char* name;
        QString attackerRole; // A's role in B's project
        // Returns the result of the request under test only. Preparatory requests inside a case
        // check their own status, so that a failed preparation is not mistaken for the refusal.
        std::function<HttpResult(const World&)> attack;
    };
    // The lambdas below capture these references, and `this` for the helpers, so they may run only
    // while this test body is active.
    const TestAccount& a = s_attacker;
    const TestAccount& b = s_victim;
    const QList<Case> cases{
        {"self-granted ownership of B's project", {},
         [&](const World& w) {
             return post(a, u"project_members"_s, {{"id", newId(u"m"_s)}, {"project_id", w.victimProject}, {"user_id", a.userId}, {"role", "owner"}});
         }},
        {"own membership moved into B's project", {},
         [&](const World& w) {
             // The membership is first created rightfully in A's own project. The refusal then
             // concerns the move to another project, not the insert.
             const QString own = newId(u"m"_s);
             EXPECT_EQ(post(a, u"project_members"_s, {{"id", own}, {"project_id", w.attackerProject}, {"user_id", a.userId}, {"role", "admin"}}).status, 201);
             return patch(a, u"project_members"_s, own, {{"project_id", w.victimProject}});
         }},
        {"viewer adds a member", u"viewer"_s,
         [&](const World& w) {
             return post(a, u"project_members"_s, {{"id", newId(u"m"_s)}, {"project_id", w.victimProject}, {"user_id", s_third.userId}, {"role", "member"}});
         }},
        {"member adds a member", u"member"_s,
         [&](const World& w) {
             // Even a role below the member's own may not be given out.
             return post(a, u"project_members"_s, {{"id", newId(u"m"_s)}, {"project_id", w.victimProject}, {"user_id", s_third.userId}, {"role", "viewer"}});
         }},
        {"admin raises own role", u"admin"_s,
         [&](const World& w) { return patch(a, u"project_members"_s, w.victimMembership, {{"role", "owner"}}); }},
        {"admin grants the owner role", u"admin"_s,
         [&](const World& w) { return patch(a, u"project_members"_s, w.thirdMembership, {{"role", "owner"}}); }},
        {"admin writes an unknown role", u"admin"_s,
         [&](const World& w) { return patch(a, u"project_members"_s, w.thirdMembership, {{"role", "superuser"}}); }},
        {"task planted in B's lists", {},
         [&](const World& w) {
             // The project is A's own, so what must be refused is naming B as the task's user.
             return post(a, u"tasks"_s, {{"id", newId(u"t"_s)}, {"title", "x"}, {"project_id", w.attackerProject}, {"user_id", b.userId}});
         }},
        {"own task handed to B", {},
         [&](const World& w) { return patch(a, u"tasks"_s, w.attackerTask, {{"user_id", b.userId}}); }},
        {"own inbox task handed to B", {},
         [&](const World& w) {
             // A task without a project is created first and then posted again under the same id
             // with a new user. The upsert reaches the update through a POST, so the insert route
             // has to enforce the same rule as PATCH.
             const QString id = newId(u"t"_s);
             EXPECT_EQ(post(a, u"tasks"_s, {{"id", id}, {"title", "x"}, {"user_id", a.userId}}).status, 201);
             return post(a, u"tasks"_s, {{"id", id}, {"user_id", b.userId}}, "resolution=merge-duplicates");
         }},
        {"mention of B outside any project", {},
         [&](const World&) {
             return post(a, u"task_comment_mentions"_s, {{"id", newId(u"mn"_s)}, {"mentioned_user_id", b.userId}, {"mentioned_by_user_id", a.userId}});
         }},
        {"mention of B in A's own project", {},
         [&](const World& w) {
             // makeWorld() adds nobody to A's project, so B has no tie to the task in which the
             // mention is made.
             return post(a, u"task_comment_mentions"_s, {{"id", newId(u"mn"_s)}, {"project_id", w.attackerProject}, {"task_id", w.attackerTask},
                                                          {"mentioned_user_id", b.userId}, {"mentioned_by_user_id", a.userId}});
         }},
        {"mention written in someone else's name", u"member"_s,
         [&](const World& w) {
             // A is a member here and mentions a co-member, which is allowed in A's own name, as
             // RightfulWritesStillWork shows. The forged author is the one difference.
             return post(a, u"task_comment_mentions"_s, {{"id", newId(u"mn"_s)}, {"project_id", w.victimProject}, {"task_id", w.victimTask},
                                                          {"mentioned_user_id", s_third.userId}, {"mentioned_by_user_id", b.userId}});
         }},
        {"task written into B's project", {},
         [&](const World& w) {
             // The row names A as its user, so the foreign project is the one thing left to
             // refuse.
             return post(a, u"tasks"_s, {{"id", newId(u"t"_s)}, {"title", "x"}, {"project_id", w.victimProject}, {"user_id", a.userId}});
         }},
        {"own task moved into B's project", {},
         [&](const World& w) { return patch(a, u"tasks"_s, w.attackerTask, {{"project_id", w.victimProject}}); }},
        {"task patch moves the task into B's project", {},
         [&](const World& w) {
             // The base revision 1 and the base project both match the stored task. The patch is
             // therefore no edit conflict, and the refusal has to come from the access rule.
             return http.rpc(u"apply_task_patch"_s, a.accessToken,
                             {{"p_task_id", w.attackerTask}, {"p_base_revision", 1},
                              {"p_fields", QJsonObject{{"project_id", QJsonObject{{"base", w.attackerProject}, {"next", w.victimProject}}}}}});
         }},
        {"task patch hands the task to B", {},
         [&](const World& w) {
             // As above with a matching base, this time for the owner field: the procedure must
             // not become a way round the rule that PATCH obeys.
             return http.rpc(u"apply_task_patch"_s, a.accessToken,
                             {{"p_task_id", w.attackerTask}, {"p_base_revision", 1},
                              {"p_fields", QJsonObject{{"user_id", QJsonObject{{"base", a.userId}, {"next", b.userId}}}}}});
         }},
        {"viewer's task patch", u"viewer"_s,
         [&](const World& w) {
             // The base title equals the stored one, so the viewer role is what stands in the way.
             return http.rpc(u"apply_task_patch"_s, a.accessToken,
                             {{"p_task_id", w.victimTask}, {"p_base_revision", 1},
                              {"p_fields", QJsonObject{{"title", QJsonObject{{"base", "B's"}, {"next", "x"}}}}}});
         }},
        {"viewer adds a task", u"viewer"_s,
         [&](const World& w) {
             // A viewer can see the project and uses its own user id, which leaves the role as the
             // reason for the refusal. The section, comment and note cases below are built the
             // same way.
             return post(a, u"tasks"_s, {{"id", newId(u"t"_s)}, {"title", "x"}, {"project_id", w.victimProject}, {"user_id", a.userId}});
         }},
        {"viewer adds a section", u"viewer"_s,
         [&](const World& w) {
             return post(a, u"sections"_s, {{"id", newId(u"s"_s)}, {"name", "x"}, {"project_id", w.victimProject}, {"user_id", a.userId}});
         }},
        {"viewer adds a comment", u"viewer"_s,
         [&](const World& w) {
             return post(a, u"task_comments"_s, {{"id", newId(u"c"_s)}, {"body", "x"}, {"task_id", w.victimTask},
                                                  {"project_id", w.victimProject}, {"user_id", a.userId}});
         }},
        {"viewer writes the project's note", u"viewer"_s,
         [&](const World& w) {
             return post(a, u"project_pinned_info"_s, {{"id", newId(u"n"_s)}, {"body", "x"}, {"project_id", w.victimProject},
                                                        {"created_by", a.userId}});
         }},
        {"viewer labels a task", u"viewer"_s,
         [&](const World& w) { return post(a, u"task_labels"_s, {{"id", newId(u"tl"_s)}, {"task_id", w.victimTask}, {"label_id", "l"}}); }},
        {"member takes over the project", u"member"_s,
         [&](const World& w) { return patch(a, u"projects"_s, w.victimProject, {{"user_id", a.userId}}); }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Built anew for each case, so the counts below start from known rows whatever happened
        // before.
        const World world = makeWorld(testCase.attackerRole);
        const HttpResult result = testCase.attack(world);
        // 42501 is PostgreSQL's code for insufficient privilege. The unknown role "superuser" must
        // end with it too, not with a constraint violation.
        EXPECT_EQ(result.status, 403) << result.body.toStdString();
        EXPECT_EQ(result.object().value("code").toString(), u"42501"_s);

        // Nothing changed for B, and A gained nothing.
        const QJsonObject task = victimRow(u"tasks"_s, world.victimTask);
        // From here on the rows are read with B's token, so what B sees is what counts.
        EXPECT_EQ(task.value("title"), u"B's"_s);
        EXPECT_EQ(victimRow(u"projects"_s, world.victimProject).value("user_id"), b.userId);
        // makeWorld() gives B no task without a project, so the count must be zero in every case.
        // A's inbox task handed over by the upsert would show up here.
        EXPECT_EQ(http.rest("GET", u"tasks?select=id&user_id=eq."_s + b.userId + u"&project_id=is.null"_s, b.accessToken).array().size(), 0)
            << "no task appears in B's own lists";
        // Neither makeWorld() nor any test of this suite successfully writes a mention of B, so
        // the total over all cases stays zero.
        EXPECT_EQ(http.rest("GET", u"task_comment_mentions?mentioned_user_id=eq."_s + b.userId, b.accessToken).array().size(), 0);
        // Exactly the one task from makeWorld() may exist. A second would mean that a write
        // slipped into the project.
        EXPECT_EQ(http.rest("GET", u"tasks?project_id=eq."_s + world.victimProject, b.accessToken).array().size(), 1);
        EXPECT_EQ(http.rest("GET", u"sections?project_id=eq."_s + world.victimProject, b.accessToken).array().size(), 1);
        // One row is the co-member's, the second is A's own when the case gives A a role. A
        // self-granted membership would make it 2 for a stranger.
        EXPECT_EQ(http.rest("GET", u"project_members?project_id=eq."_s + world.victimProject, b.accessToken).array().size(),
                  testCase.attackerRole.isEmpty() ? 1 : 2);
        EXPECT_EQ(victimRow(u"project_members"_s, world.thirdMembership).value("role"), u"member"_s);
        if (!world.victimMembership.isEmpty())
            EXPECT_EQ(victimRow(u"project_members"_s, world.victimMembership).value("role"), testCase.attackerRole);
    }
}

// Updates and deletes of rows the caller may not change have no effect: a row the
// caller cannot even see matches nothing (204); one it sees is refused with 42501.
TEST_F(AccessRulesTest, ChangesOutsideOnesRightsTouchNothing)
{
    // The path is a function because the ids exist only once makeWorld() has run. `untouched`
    // reads the target row as B after the request.
    struct Case
    {
        const char* name;
        QString attackerRole;
        QByteArray method;
        std::function<QString(const World&)> path;
        QJsonObject body;
        std::function<bool(const World&)> untouched;
    };
    // Catches a rename and a deletion alike, since the title of a vanished row is undefined and
    // differs from "B's".
    const auto taskTitleKept = [this](const World& w) { return victimRow(u"tasks"_s, w.victimTask).value("title") == u"B's"_s; };
    const auto projectKept = [this](const World& w) { return !victimRow(u"projects"_s, w.victimProject).isEmpty(); };
    const auto sectionKept = [this](const World& w) { return !victimRow(u"sections"_s, w.victimSection).isEmpty(); };
    const auto coMemberKept = [this](const World& w) {
        return victimRow(u"project_members"_s, w.thirdMembership).value("role") == u"member"_s;
    };
    // Compares with the fixed role "viewer", so it fits only cases in which A is a viewer.
    const auto ownRoleKept = [this](const World& w) {
        return victimRow(u"project_members"_s, w.victimMembership).value("role") == u"viewer"_s;
    };
    // The lambdas spell out QString as their return type so that the joined text is a finished
    // string when it leaves them. With Qt's string builder the + may yield a temporary expression
    // instead.
    const QList<Case> cases{
        {"stranger renames B's task", {}, "PATCH", [](const World& w) -> QString { return u"tasks?id=eq."_s + w.victimTask; }, {{"title", "x"}}, taskTitleKept},
        {"viewer renames B's task", u"viewer"_s, "PATCH", [](const World& w) -> QString { return u"tasks?id=eq."_s + w.victimTask; }, {{"title", "x"}}, taskTitleKept},
        {"viewer deletes B's task", u"viewer"_s, "DELETE", [](const World& w) -> QString { return u"tasks?id=eq."_s + w.victimTask; }, {}, taskTitleKept},
        {"viewer deletes a section", u"viewer"_s, "DELETE", [](const World& w) -> QString { return u"sections?id=eq."_s + w.victimSection; }, {}, sectionKept},
        {"viewer raises own role", u"viewer"_s, "PATCH",
         [](const World& w) -> QString { return u"project_members?id=eq."_s + w.victimMembership; }, {{"role", "admin"}}, ownRoleKept},
        {"member deletes the project", u"member"_s, "DELETE", [](const World& w) -> QString { return u"projects?id=eq."_s + w.victimProject; }, {}, projectKept},
        {"member removes a co-member", u"member"_s, "DELETE",
         [](const World& w) -> QString { return u"project_members?id=eq."_s + w.thirdMembership; }, {}, coMemberKept},
        {"member changes a co-member's role", u"member"_s, "PATCH",
         [](const World& w) -> QString { return u"project_members?id=eq."_s + w.thirdMembership; }, {{"role", "viewer"}}, coMemberKept},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const World world = makeWorld(testCase.attackerRole);
        // A case without changes sends no body at all rather than an empty JSON object.
        const HttpResult result = http.rest(testCase.method, testCase.path(world), s_attacker.accessToken,
                                            testCase.body.isEmpty() ? QByteArray() : jsonBytes(testCase.body));
        // A role in the project is what makes its rows visible to A. Only the first case has none,
        // so it expects 204 and the rest expect 403.
        const bool seesTheRow = !testCase.attackerRole.isEmpty();
        EXPECT_EQ(result.status, seesTheRow ? 403 : 204) << result.body.toStdString();
        if (seesTheRow)
            EXPECT_EQ(result.object().value("code").toString(), u"42501"_s) << result.body.toStdString();
        // A successful change answers 204 as well, so the status cannot prove that nothing
        // happened. The row itself has to be read.
        EXPECT_TRUE(testCase.untouched(world));
    }
}

// What the rules must still allow, so that sharing keeps working.
TEST_F(AccessRulesTest, RightfulWritesStillWork)
{
    const TestAccount& a = s_attacker;
    {
        SCOPED_TRACE("a member edits B's task and adds one of their own");
        const World world = makeWorld(u"member"_s);
        EXPECT_EQ(patch(a, u"tasks"_s, world.victimTask, {{"title", "edited"}}).status, 204);
        // Read back as B, which shows that the edit reached the owner's view and was not merely
        // accepted.
        EXPECT_EQ(victimRow(u"tasks"_s, world.victimTask).value("title"), u"edited"_s);
        EXPECT_EQ(post(a, u"tasks"_s, {{"id", newId(u"t"_s)}, {"project_id", world.victimProject}, {"user_id", a.userId}}).status, 201);
        // The rightful twin of the forged mention above: the same project and co-member, but
        // written in A's own name.
        EXPECT_EQ(post(a, u"task_comment_mentions"_s, {{"id", newId(u"mn"_s)}, {"project_id", world.victimProject}, {"task_id", world.victimTask},
                                                        {"mentioned_user_id", s_third.userId}, {"mentioned_by_user_id", a.userId}}).status, 201);
    }
    {
        SCOPED_TRACE("an admin manages members up to their own role");
        const World world = makeWorld(u"admin"_s);
        // Admin is the highest role an admin may give. Raising the same co-member to owner is
        // among the refused writes.
        EXPECT_EQ(patch(a, u"project_members"_s, world.thirdMembership, {{"role", "admin"}}).status, 204);
        EXPECT_EQ(victimRow(u"project_members"_s, world.thirdMembership).value("role"), u"admin"_s);
        // Has to come last in this block, because the membership checks above need the project to
        // exist.
        EXPECT_EQ(http.rest("DELETE", u"projects?id=eq."_s + world.victimProject, a.accessToken).status, 204);
        EXPECT_TRUE(victimRow(u"projects"_s, world.victimProject).isEmpty()) << "an admin may delete the project";
    }
    {
        SCOPED_TRACE("a viewer leaves and marks a mention read");
        const World world = makeWorld(u"viewer"_s);
        const QString mention = newId(u"mn"_s);
        // An ASSERT, since the steps below make no sense without the mention.
        ASSERT_EQ(post(s_victim, u"task_comment_mentions"_s, {{"id", mention}, {"project_id", world.victimProject}, {"task_id", world.victimTask},
                                                               {"mentioned_user_id", a.userId}, {"mentioned_by_user_id", s_victim.userId}}).status, 201);
        // The viewer role blocks project content, yet the person mentioned may still set read_at
        // on the mention. The 7 is simply a recognisable value to read back.
        EXPECT_EQ(patch(a, u"task_comment_mentions"_s, mention, {{"read_at", 7}}).status, 204);
        EXPECT_EQ(victimRow(u"task_comment_mentions"_s, mention).value("read_at").toInt(), 7);
        // Leaving is a delete of one's own membership row, which even a viewer may do.
        EXPECT_EQ(http.rest("DELETE", u"project_members?id=eq."_s + world.victimMembership, a.accessToken).status, 204);
        EXPECT_TRUE(victimRow(u"project_members"_s, world.victimMembership).isEmpty());
        // Out of the project, the mention goes with the project's comments.
        EXPECT_EQ(http.rest("GET", u"task_comment_mentions?id=eq."_s + mention, a.accessToken).array().size(), 0);
        // The answer is not examined. That B still reads 7 and not 9 shows that the former
        // member's write had no effect.
        patch(a, u"task_comment_mentions"_s, mention, {{"read_at", 9}});
        EXPECT_EQ(victimRow(u"task_comment_mentions"_s, mention).value("read_at").toInt(), 7);
    }
}

} // namespace
} // namespace korvane::test
