/*
 * Calls the procedures over HTTP as owner, member, stranger and anonymous caller, then reads
 * tables or lists back to confirm what changed. Two ways of refusing recur: some procedures fail
 * with an HTTP error whose message names the reason, while joining by token answers 200 and puts
 * the outcome in a status field. Links are created, listed, rotated and revoked or disabled, and
 * several tests depend on the order of their calls, because a join or a guess changes what the
 * server answers next.
 */
#include "backend_test.h"

#include <QUuid>

namespace korvane::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class RpcTest : public BackendTest
{
protected:
    // A project owned by the account, with one task at revision 1.
    QString createProject(const TestAccount& owner, const QString& name = u"Проект"_s)
    {
        // Id128 writes the UUID as 32 hex digits without braces or hyphens, which keeps it plain
        // inside query strings. The task id is t- plus the project id, so callers derive it and
        // need no second return value.
        const QString projectId = u"p-"_s + QUuid::createUuid().toString(QUuid::Id128);
        http.rest("POST", u"projects"_s, owner.accessToken,
                  jsonBytes(QJsonObject{{"id", projectId}, {"name", name}, {"user_id", owner.userId}}));
        http.rest("POST", u"tasks"_s, owner.accessToken,
                  jsonBytes(QJsonObject{{"id", QString(u"t-"_s + projectId)}, {"title", "A"}, {"note", "n"}, {"revision", 1},
                                   {"project_id", projectId}, {"user_id", owner.userId}}));
        return projectId;
    }

    QString message(const HttpResult& result) { return result.object().value("message").toString(); }
};

TEST_F(RpcTest, TaskPatchAppliesFromAnUnchangedBaseAndRecordsAConflictOtherwise)
{
    const TestAccount account = http.signUp(u"patch"_s);
    const QString taskId = u"t-"_s + createProject(account);
    // Each field carries the value the edit started from beside the new one, so the server can
    // compare field by field instead of going by the revision alone.
    const auto patch = [&](qint64 base, const QString& from, const QString& to) {
        return http.rpc(u"apply_task_patch"_s, account.accessToken,
                        {{"p_task_id", taskId}, {"p_base_revision", base},
                         {"p_fields", QJsonObject{{"title", QJsonObject{{"base", from}, {"next", to}}}}}});
    };

    // The revision goes from 1 to 2 here, stays at 2 for the refused edit, becomes 3 with D, and
    // stays 3 when D is sent again. The base revision is 1 throughout, so it is the base value of
    // the title that decides.
    const HttpResult applied = patch(1, u"A"_s, u"B"_s);
    ASSERT_EQ(applied.status, 200);
    EXPECT_EQ(applied.object(), (QJsonObject{{"status", "applied"}, {"revision", 2}}));
    // Same base revision, but the title moved on: a conflict, nothing written.
    EXPECT_EQ(patch(1, u"A"_s, u"C"_s).object(), (QJsonObject{{"status", "conflict"}, {"revision", 2}}));
    // An old revision whose field still holds the base value applies.
    EXPECT_EQ(patch(1, u"B"_s, u"D"_s).object().value("status"), u"applied"_s);
    // Sent again (its answer was lost on the way): found in place, applied once, no conflict.
    EXPECT_EQ(patch(1, u"B"_s, u"D"_s).object(), (QJsonObject{{"status", "applied"}, {"revision", 3}}));

    // The patches named just the title, so note keeps its first value. The server fills
    // updated_by_user_id from the caller; no call sent it.
    const QJsonObject task = http.rest("GET", u"tasks?select=title,note,revision,updated_by_user_id&id=eq."_s + taskId,
                                       account.accessToken).array().first().toObject();
    EXPECT_EQ(task.value("title"), u"D"_s);
    EXPECT_EQ(task.value("note"), u"n"_s);
    EXPECT_EQ(task.value("revision").toInt(), 3);
    EXPECT_EQ(task.value("updated_by_user_id"), account.userId);

    // One row for four patches: neither the late edit that applied nor the repeated one counts as
    // a conflict.
    const QJsonArray conflicts = http.rest("GET", u"task_edit_conflicts?task_id=eq."_s + taskId, account.accessToken).array();
    ASSERT_EQ(conflicts.size(), 1);
    const QJsonObject conflict = conflicts.first().toObject();
    EXPECT_EQ(conflict.value("base_revision").toInt(), 1);
    EXPECT_EQ(conflict.value("current_revision").toInt(), 2);
    EXPECT_EQ(conflict.value("user_id"), account.userId);
    // The refused edit with what the server held then, so both versions can be shown.
    EXPECT_EQ(QJsonDocument::fromJson(conflict.value("attempted_patch").toString().toUtf8()).object().value("title").toObject(),
              (QJsonObject{{"base", "A"}, {"next", "C"}, {"server", "B"}}));

    const TestAccount stranger = http.signUp(u"stranger"_s);
    // No fields are sent, so the 403 depends on access to the task and not on what would be
    // written.
    EXPECT_EQ(http.rpc(u"apply_task_patch"_s, stranger.accessToken,
                       {{"p_task_id", taskId}, {"p_base_revision", 3}, {"p_fields", QJsonObject{}}})
                  .status,
              403);
}

TEST_F(RpcTest, UnknownProceduresAndArgumentsAreNotFound)
{
    const TestAccount account = http.signUp(u"unknown"_s);
    const HttpResult procedure = http.rpc(u"no_such_thing"_s, account.accessToken);
    EXPECT_EQ(procedure.status, 404);
    EXPECT_EQ(procedure.object().value("code"), u"PGRST202"_s);
    // A known procedure with an argument name it does not have is treated like an unknown one.
    // Without an access token the answer is 401 instead.
    EXPECT_EQ(http.rpc(u"delete_account"_s, account.accessToken, {{"p_extra", 1}}).status, 404);
    EXPECT_EQ(http.rpc(u"delete_account"_s, {}).status, 401);
}

TEST_F(RpcTest, LegacyCodeJoinRefusesMissingOrWrongPasswordsAndNonAdmins)
{
    const TestAccount owner = http.signUp(u"code-owner"_s);
    const TestAccount joiner = http.signUp(u"code-joiner"_s);
    const QString projectId = createProject(owner);
    EXPECT_EQ(message(http.rpc(u"regenerate_project_invite"_s, joiner.accessToken, {{"p_project_id", projectId}})),
              u"not_project_admin"_s);
    const HttpResult regenerated =
        http.rpc(u"regenerate_project_invite"_s, owner.accessToken, {{"p_project_id", projectId}, {"p_password", "pass-1"}});
    ASSERT_EQ(regenerated.status, 200);
    // The procedure returns a bare JSON string, and QJsonDocument parses just arrays and objects
    // at the top level, so the body is wrapped in brackets first: "ABC" becomes ["ABC"].
    const QString code = QJsonDocument::fromJson("[" + regenerated.body + "]").array().first().toString();
    ASSERT_FALSE(code.isEmpty());

    struct Case
    {
        QJsonObject args;
        QString refusal;
    };
    // These refusals share status 400 and code P0001, so the message alone tells them apart. An
    // unknown code is reported as such even without a password, so the code is looked up before
    // the password is asked for.
    const QList<Case> cases{
        {{{"p_code", code}}, u"invite_password_required"_s},
        {{{"p_code", code}, {"p_password", "wrong"}}, u"invite_password_invalid"_s},
        {{{"p_code", u"NOPE"_s}}, u"invalid_invite"_s},
    };
    for (const Case& testCase : cases) {
        const HttpResult refused = http.rpc(u"join_project_by_code"_s, joiner.accessToken, testCase.args);
        EXPECT_EQ(refused.status, 400);
        EXPECT_EQ(refused.object().value("code"), u"P0001"_s);
        EXPECT_EQ(message(refused), testCase.refusal);
    }
    const HttpResult joined = http.rpc(u"join_project_by_code"_s, joiner.accessToken,
                                       {{"p_code", QString(u"  "_s + code.toLower() + u" "_s)}, {"p_password", "pass-1"}});
    EXPECT_EQ(joined.object(), (QJsonObject{{"project_id", projectId}}));
    EXPECT_EQ(http.rest("GET", u"projects?id=eq."_s + projectId, joiner.accessToken).array().size(), 1);

    const QJsonArray links = http.rpc(u"list_project_invite_links"_s, owner.accessToken, {{"p_project_id", projectId}}).array();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.first().toObject().value("legacy"), QJsonValue(true));
    EXPECT_EQ(links.first().toObject().value("has_password"), QJsonValue(true));
    http.rpc(u"disable_project_invite"_s, owner.accessToken, {{"p_project_id", projectId}});
    // The code had a password, yet the answer is not invite_password_required: a disabled code
    // counts as unknown before passwords are looked at.
    EXPECT_EQ(message(http.rpc(u"join_project_by_code"_s, owner.accessToken, {{"p_code", code}})), u"invalid_invite"_s);
}

TEST_F(RpcTest, InviteLinkJoinAnswersEveryStatus)
{
    const TestAccount owner = http.signUp(u"link-owner"_s);
    const QString projectId = createProject(owner, u"Общий"_s);
    // Every argument is sent, with null for what is not set. insert replaces a key that already
    // exists, so extra overrides the defaults; without it the result is an open viewer link.
    const auto create = [&](const QJsonObject& extra) {
        QJsonObject args{{"p_project_id", projectId}, {"p_label", QJsonValue()}, {"p_role", "viewer"}, {"p_password", QJsonValue()},
                         {"p_expires_at", QJsonValue()}, {"p_max_uses", QJsonValue()}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            args.insert(it.key(), it.value());
        return http.rpc(u"create_project_invite_link"_s, owner.accessToken, args).object();
    };
    // The guarded link admits one person, which the case list below relies on. A date in the past
    // is accepted when a link is made and matters on joining.
    const QJsonObject guarded = create({{"p_password", "pass-1"}, {"p_max_uses", 1}});
    const QJsonObject expired = create({{"p_expires_at", "2001-01-01T00:00:00.000Z"}});
    const QJsonObject paused = create({});
    ASSERT_FALSE(guarded.value("token").toString().isEmpty());
    EXPECT_EQ(guarded.value("has_password"), QJsonValue(true));
    EXPECT_TRUE(guarded.value("token").toString().endsWith(guarded.value("token_suffix").toString()));
    http.rpc(u"update_project_invite_link"_s, owner.accessToken,
             {{"p_link_id", paused.value("id")}, {"p_label", QJsonValue()}, {"p_role", QJsonValue()}, {"p_expires_at", QJsonValue()},
              {"p_clear_expires", false}, {"p_max_uses", QJsonValue()}, {"p_clear_max_uses", false}, {"p_is_active", false},
              {"p_password", QJsonValue()}, {"p_clear_password", false}});

    const TestAccount first = http.signUp(u"first"_s);
    const TestAccount second = http.signUp(u"second"_s);
    const QString token = guarded.value("token").toString();
    struct Case
    {
        QString who;
        QJsonObject args;
        QString status;
    };
    // The order matters, since the cases share one link with a single use. The first two refusals
    // use nothing up; the third, with whitespace around the token, takes the only place. After
    // that first is told already_member although the link is full, and second gets exhausted with
    // the right password, so membership is checked before the limit.
    const QList<Case> cases{
        {u"first"_s, {{"p_token", token}}, u"password_required"_s},
        {u"first"_s, {{"p_token", token}, {"p_password", "wrong"}}, u"password_invalid"_s},
        {u"first"_s, {{"p_token", QString(u" "_s + token + u"\n"_s)}, {"p_password", "pass-1"}}, u"ok"_s},
        {u"first"_s, {{"p_token", token}, {"p_password", "pass-1"}}, u"already_member"_s},
        {u"second"_s, {{"p_token", token}, {"p_password", "pass-1"}}, u"exhausted"_s},
        {u"second"_s, {{"p_token", expired.value("token")}}, u"expired"_s},
        {u"second"_s, {{"p_token", paused.value("token")}}, u"invalid"_s},
        {u"second"_s, {{"p_token", "made-up"}}, u"invalid"_s},
        {u"nobody"_s, {{"p_token", token}}, u"not_authenticated"_s},
    };
    for (const Case& testCase : cases) {
        const QString accessToken = testCase.who == u"first"_s ? first.accessToken
                                  : testCase.who == u"second"_s ? second.accessToken : QString();
        const HttpResult result = http.rpc(u"join_project_by_token"_s, accessToken, testCase.args);
        // Every outcome here is 200, a refusal too, and the status field tells them apart, unlike
        // joining by code, which refuses with 400.
        EXPECT_EQ(result.status, 200);
        EXPECT_EQ(result.object().value("status"), testCase.status) << testCase.status.toStdString();
        if (testCase.status == u"ok"_s) {
            EXPECT_EQ(result.object().value("project_id"), projectId);
            EXPECT_EQ(result.object().value("project_name"), u"Общий"_s);
            EXPECT_EQ(result.object().value("role"), u"viewer"_s);
        }
    }

    // Guessing a link password is cut off after a few tries.
    const QJsonObject another = create({{"p_password", "pass-2"}});
    QString last;
    // Only the sixth answer is compared, so the test does not fix which of the earlier tries is
    // the first to be cut off.
    for (int attempt = 0; attempt < 6; ++attempt) {
        last = http.rpc(u"join_project_by_token"_s, second.accessToken, {{"p_token", another.value("token")}, {"p_password", "guess"}})
                   .object().value("status").toString();
    }
    EXPECT_EQ(last, u"rate_limited"_s);

    // Four links: guarded, expired, paused and another. The oldest comes first, and its use_count
    // of 1 shows that failed tries and the repeated join by a member are not counted.
    const QJsonArray listed = http.rpc(u"list_project_invite_links"_s, owner.accessToken, {{"p_project_id", projectId}}).array();
    EXPECT_EQ(listed.size(), 4);
    for (const QJsonValue& link : listed)
        EXPECT_FALSE(link.toObject().contains("token")) << "a token is shown once, when it is made";
    EXPECT_EQ(listed.first().toObject().value("use_count").toInt(), 1);
    EXPECT_EQ(message(http.rpc(u"list_project_invite_links"_s, first.accessToken, {{"p_project_id", projectId}})), u"not_project_admin"_s);

    // Rotation swaps the token and keeps the link id, which is why the id from before still
    // revokes it below. The old token answers invalid although second was just cut off on this
    // link, so an unknown token is noticed before the guess limit.
    const QJsonObject rotated = http.rpc(u"rotate_project_invite_link"_s, owner.accessToken, {{"p_link_id", another.value("id")}}).object();
    EXPECT_NE(rotated.value("token"), another.value("token"));
    EXPECT_EQ(http.rpc(u"join_project_by_token"_s, second.accessToken, {{"p_token", another.value("token")}}).object().value("status"),
              u"invalid"_s)
        << "the old token stops working";
    EXPECT_EQ(http.rpc(u"revoke_project_invite_link"_s, owner.accessToken, {{"p_link_id", another.value("id")}}).status, 204);
}

TEST_F(RpcTest, GuestLinksAreManagedByAdminsOnly)
{
    const TestAccount owner = http.signUp(u"guest-owner"_s);
    const TestAccount other = http.signUp(u"guest-other"_s);
    const QString projectId = createProject(owner);
    const QJsonObject create{{"p_project_id", projectId}, {"p_label", "Для клиента"}, {"p_scope", "selected_tasks"},
                             {"p_password", QJsonValue()}, {"p_expires_at", "2030-03-01T09:30:00.000Z"},
                             {"p_show_completed", true}, {"p_show_task_notes", false}, {"p_show_assignees", false},
                             {"p_show_project_info", false}, {"p_section_ids", QJsonArray{}}, {"p_task_ids", QJsonArray{QString(u"t-"_s + projectId)}}};
    // Both callers send the same arguments, so the refusal can come from the caller alone.
    EXPECT_EQ(message(http.rpc(u"create_project_guest_link"_s, other.accessToken, create)), u"not_project_admin"_s);
    const QJsonObject link = http.rpc(u"create_project_guest_link"_s, owner.accessToken, create).object();
    ASSERT_FALSE(link.value("token").toString().isEmpty());
    EXPECT_EQ(link.value("scope"), u"selected_tasks"_s);
    EXPECT_EQ(link.value("show_project_info"), QJsonValue(false));
    EXPECT_EQ(link.value("task_ids").toArray().size(), 1);
    EXPECT_EQ(QDateTime::fromString(link.value("expires_at").toString(), Qt::ISODateWithMs),
              QDateTime(QDate(2030, 3, 1), QTime(9, 30), Qt::UTC));

    // Pausing is the one change asked for here, and the answer must leave out the token, which
    // appears on creation and rotation.
    const QJsonObject paused = http.rpc(u"update_project_guest_link"_s, owner.accessToken,
                                        {{"p_link_id", link.value("id")}, {"p_is_active", false}, {"p_password", QJsonValue()},
                                         {"p_clear_password", false}, {"p_expires_at", QJsonValue()}, {"p_clear_expires", false},
                                         {"p_show_completed", QJsonValue()}, {"p_show_task_notes", QJsonValue()},
                                         {"p_show_assignees", QJsonValue()}, {"p_show_project_info", QJsonValue()}})
                                   .object();
    EXPECT_EQ(paused.value("is_active"), QJsonValue(false));
    EXPECT_EQ(paused.value("show_completed"), QJsonValue(true)) << "null leaves a flag unchanged";
    EXPECT_FALSE(paused.contains("token"));

    const QJsonObject rotated = http.rpc(u"rotate_project_guest_link"_s, owner.accessToken, {{"p_link_id", link.value("id")}}).object();
    EXPECT_NE(rotated.value("token"), link.value("token"));
    // Still one entry: rotation replaces the token in place and adds no second link. After the
    // revoke the list is empty, while a paused link is still listed, so revoking goes further than
    // pausing.
    EXPECT_EQ(http.rpc(u"list_project_guest_links"_s, owner.accessToken, {{"p_project_id", projectId}}).array().size(), 1);
    EXPECT_EQ(message(http.rpc(u"revoke_project_guest_link"_s, other.accessToken, {{"p_link_id", link.value("id")}})), u"not_project_admin"_s);
    EXPECT_EQ(http.rpc(u"revoke_project_guest_link"_s, owner.accessToken, {{"p_link_id", link.value("id")}}).status, 204);
    EXPECT_TRUE(http.rpc(u"list_project_guest_links"_s, owner.accessToken, {{"p_project_id", projectId}}).array().isEmpty());
}

TEST_F(RpcTest, DeleteAccountRemovesTheAccountAndItsRows)
{
    const TestAccount leaving = http.signUp(u"leaving"_s);
    const TestAccount staying = http.signUp(u"staying"_s);
    const QString projectId = createProject(leaving);
    // staying is made a member so that someone other than the deleted account can look for its
    // rows; the read before the deletion shows that they were visible.
    http.rest("POST", u"project_members"_s, leaving.accessToken,
              jsonBytes(QJsonObject{{"id", QString(u"m-"_s + projectId)}, {"project_id", projectId}, {"user_id", staying.userId}, {"role", "member"}}));
    ASSERT_EQ(http.rest("GET", u"tasks?project_id=eq."_s + projectId, staying.accessToken).array().size(), 1);

    EXPECT_EQ(http.rpc(u"delete_account"_s, leaving.accessToken).status, 204);
    EXPECT_TRUE(http.rest("GET", u"tasks?project_id=eq."_s + projectId, staying.accessToken).array().isEmpty());
    EXPECT_TRUE(http.rest("GET", u"project_members?project_id=eq."_s + projectId, staying.accessToken).array().isEmpty());
    // Neither the password nor the refresh token issued earlier may open a new session once the
    // account is gone.
    EXPECT_EQ(http.auth("POST", u"/token?grant_type=password"_s, {{"email", leaving.email}, {"password", leaving.password}}).status, 400);
    EXPECT_EQ(http.auth("POST", u"/token?grant_type=refresh_token"_s, {{"refresh_token", leaving.refreshToken}}).status, 400);
}

} // namespace
} // namespace korvane::test
