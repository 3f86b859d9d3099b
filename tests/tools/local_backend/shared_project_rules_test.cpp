/*
 * Plays through sharing from the side of people with limited rights: a viewer who joined by link,
 * someone guessing a code's password, and an owner trying to share another project's rows.
 * Procedures create the links and decide on joining, and the table endpoints then show which rows
 * an account can really reach. createProject supplies the starting rows, with section and task ids
 * that follow from the project id.
 */
#include "backend_test.h"

#include <QUuid>

namespace korvane::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class SharedProjectRulesTest : public BackendTest
{
protected:
    // A project of the owner with one section and one task in it.
    QString createProject(const TestAccount& owner)
    {
        const QString projectId = u"p-"_s + QUuid::createUuid().toString(QUuid::Id128);
        http.rest("POST", u"projects"_s, owner.accessToken, jsonBytes(QJsonObject{{"id", projectId}, {"name", "P"}, {"user_id", owner.userId}}));
        http.rest("POST", u"sections"_s, owner.accessToken,
                  jsonBytes(QJsonObject{{"id", QString(u"s-"_s + projectId)}, {"name", "S"}, {"project_id", projectId}, {"user_id", owner.userId}}));
        http.rest("POST", u"tasks"_s, owner.accessToken,
                  jsonBytes(QJsonObject{{"id", QString(u"t-"_s + projectId)}, {"title", "T"}, {"project_id", projectId}, {"user_id", owner.userId}}));
        return projectId;
    }

    QString message(const HttpResult& result) { return result.object().value("message").toString(); }
};

TEST_F(SharedProjectRulesTest, AViewerWhoJoinedByLinkSeesButCannotChange)
{
    const TestAccount owner = http.signUp(u"share-owner"_s);
    const TestAccount viewer = http.signUp(u"share-viewer"_s);
    const QString projectId = createProject(owner);
    const QJsonObject link = http.rpc(u"create_project_invite_link"_s, owner.accessToken,
                                      {{"p_project_id", projectId}, {"p_label", QJsonValue()}, {"p_role", "viewer"},
                                       {"p_password", "door"}, {"p_expires_at", QJsonValue()}, {"p_max_uses", 1}})
                                 .object();
    ASSERT_FALSE(link.value("token").toString().isEmpty());
    // p_max_uses is 1, so this join fills the link. late then sends the right password too and is
    // still refused, which leaves the limit as the reason.
    EXPECT_EQ(http.rpc(u"join_project_by_token"_s, viewer.accessToken, {{"p_token", link.value("token")}, {"p_password", "door"}})
                  .object().value("status"),
              u"ok"_s);
    const TestAccount late = http.signUp(u"share-late"_s);
    EXPECT_EQ(http.rpc(u"join_project_by_token"_s, late.accessToken, {{"p_token", link.value("token")}, {"p_password", "door"}})
                  .object().value("status"),
              u"exhausted"_s)
        << "a link used up admits no one";

    EXPECT_EQ(http.rest("GET", u"tasks?project_id=eq."_s + projectId, viewer.accessToken).array().size(), 1);
    // The new row names the viewer as its owner, yet the role in the project decides, so it is
    // refused.
    const HttpResult task = http.rest("POST", u"tasks"_s, viewer.accessToken,
                                      jsonBytes(QJsonObject{{"id", u"v-task"_s}, {"project_id", projectId}, {"user_id", viewer.userId}}));
    EXPECT_EQ(task.status, 403);
    EXPECT_EQ(task.object().value("code"), u"42501"_s);
    // The viewer asks for a link with the role admin. If that were granted, a viewer could hand
    // out more rights than they have.
    EXPECT_EQ(message(http.rpc(u"create_project_invite_link"_s, viewer.accessToken,
                               {{"p_project_id", projectId}, {"p_label", QJsonValue()}, {"p_role", "admin"}, {"p_password", QJsonValue()},
                                {"p_expires_at", QJsonValue()}, {"p_max_uses", QJsonValue()}})),
              u"not_project_admin"_s);
    EXPECT_EQ(message(http.rpc(u"list_project_guest_links"_s, viewer.accessToken, {{"p_project_id", projectId}})), u"not_project_admin"_s);
    // A delete that may remove nothing need not fail, so the owner's read shows whether the
    // project is still there.
    http.rest("DELETE", u"projects?id=eq."_s + projectId, viewer.accessToken);
    EXPECT_EQ(http.rest("GET", u"projects?id=eq."_s + projectId, owner.accessToken).array().size(), 1);
}

TEST_F(SharedProjectRulesTest, LegacyCodePasswordsCannotBeGuessedForever)
{
    const TestAccount owner = http.signUp(u"legacy-owner"_s);
    const TestAccount guesser = http.signUp(u"legacy-guesser"_s);
    const QString projectId = createProject(owner);
    const HttpResult regenerated =
        http.rpc(u"regenerate_project_invite"_s, owner.accessToken, {{"p_project_id", projectId}, {"p_password", "right"}});
    const QString code = QJsonDocument::fromJson("[" + regenerated.body + "]").array().first().toString();
    ASSERT_FALSE(code.isEmpty());
    // Five wrong guesses, guess-0 to guess-4, each still get the ordinary refusal. The sixth call
    // has the right password and is refused as well, so the limit is checked before the password;
    // otherwise a correct guess would still get in.
    for (int attempt = 0; attempt < 5; ++attempt) {
        EXPECT_EQ(message(http.rpc(u"join_project_by_code"_s, guesser.accessToken, {{"p_code", code}, {"p_password", u"guess-%1"_s.arg(attempt)}})),
                  u"invite_password_invalid"_s);
    }
    EXPECT_EQ(message(http.rpc(u"join_project_by_code"_s, guesser.accessToken, {{"p_code", code}, {"p_password", "right"}})),
              u"rate_limited"_s);
    // Being refused must also mean not having joined: the project stays invisible to the guesser.
    EXPECT_TRUE(http.rest("GET", u"projects?id=eq."_s + projectId, guesser.accessToken).array().isEmpty());
}

TEST_F(SharedProjectRulesTest, AGuestLinkCoversOnlyItsOwnProjectsRows)
{
    const TestAccount owner = http.signUp(u"scope-owner"_s);
    const TestAccount stranger = http.signUp(u"scope-stranger"_s);
    const QString projectId = createProject(owner);
    const QString foreignProject = createProject(stranger);
    const auto create = [&](const QJsonArray& sections, const QJsonArray& tasks) {
        return http.rpc(u"create_project_guest_link"_s, owner.accessToken,
                        {{"p_project_id", projectId}, {"p_label", QJsonValue()}, {"p_scope", "selected_tasks"}, {"p_password", QJsonValue()},
                         {"p_expires_at", QJsonValue()}, {"p_show_completed", false}, {"p_show_task_notes", false},
                         {"p_show_assignees", false}, {"p_show_project_info", false}, {"p_section_ids", sections}, {"p_task_ids", tasks}});
    };
    struct Case
    {
        const char* name;
        QJsonArray sections;
        QJsonArray tasks;
        QString refusal;
    };
    // An empty refusal means the link is expected to be made. A row of another project and a row
    // that does not exist get the same invalid_scope, so the answer does not tell the owner which
    // foreign ids are in use.
    const QList<Case> cases{
        {"own rows", {QString(u"s-"_s + projectId)}, {QString(u"t-"_s + projectId)}, {}},
        {"another project's task", {}, {QString(u"t-"_s + foreignProject)}, u"invalid_scope"_s},
        {"another project's section", {QString(u"s-"_s + foreignProject)}, {}, u"invalid_scope"_s},
        {"a task that does not exist", {}, {u"no-such-task"_s}, u"invalid_scope"_s},
    };
    for (const Case& testCase : cases) {
        // Names the case in each failure below, as the loop runs the same checks for all.
        SCOPED_TRACE(testCase.name);
        const HttpResult result = create(testCase.sections, testCase.tasks);
        if (testCase.refusal.isEmpty())
            EXPECT_EQ(result.status, 200) << result.body.toStdString();
        else
            EXPECT_EQ(message(result), testCase.refusal);
    }
    // Four attempts but one link: a refused request leaves nothing behind.
    EXPECT_EQ(http.rpc(u"list_project_guest_links"_s, owner.accessToken, {{"p_project_id", projectId}}).array().size(), 1);

    // The link's token opens no table: it is no access token.
    const QString token = create({}, {}).object().value("token").toString();
    // A selection with nothing in it is accepted, so there is a token to try.
    ASSERT_FALSE(token.isEmpty());
    // An unusable token is refused with 401 and is not treated like a missing one, which reads an
    // empty list.
    EXPECT_EQ(http.rest("GET", u"tasks?project_id=eq."_s + projectId, token).status, 401);
}

} // namespace
} // namespace korvane::test
