/*
 * Sends requests to a running backend under accounts with different rights, then reads the data
 * back to see that a refusal changed nothing and a permitted change took hold. The main test is a
 * table: each entry gets a fresh project from makeScene, sends its request, and has its status and
 * stored rows checked. The accounts are shared by the whole suite, so profile changes outlive the
 * entry that made them, while project data does not mix. Two further tests cover password guessing
 * on a guest link and the repair of a data file whose rows break the current rules.
 */
#include "backend_test.h"

#include "database/sqlite/connection.h"

#include <QDateTime>
#include <QUrl>
#include <QUuid>

#include <functional>

namespace korvane::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Joins the prefix to the first 12 of a UUID's 32 hex digits, for instance "p-" and 12 digits.
// Scenes share one database, so fixed ids would collide from the second scene on.
QString attackId(const QString& prefix)
{
    return prefix + u'-' + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

QString memberLookupPath(const QString& value)
{
    // Backslashes are doubled before quotes are escaped; the other way round, the backslash added
    // for a quote would be doubled too and the quote would end the value early. For example, a"b
    // becomes "a\"b" with its outer quotes. Quoting keeps commas and brackets in the typed text
    // from being read as filter syntax.
    const QString quoted = u"\""_s + QString(value).replace(u"\\"_s, u"\\\\"_s).replace(u"\""_s, u"\\\""_s) + u"\""_s;
    const QString filter = u"(id.eq.%1,email.ilike.%1,display_name.ilike.%1)"_s.arg(quoted);
    // The filter is percent-encoded as a whole, so an & in the typed text cannot start a new query
    // parameter. With limit=1 the backend's own ordering decides who is found, which is what the
    // profile entries depend on.
    return u"profiles?select=id,email,display_name,avatar_url&or="_s + QString::fromUtf8(QUrl::toPercentEncoding(filter))
        + u"&limit=1"_s;
}

// Every attack runs against a project of its own: the boss created it, a co-owner,
// an admin, two members and a viewer belong to it, a member wrote a comment on
// the boss's task and the boss wrote the pinned note. The impostor and the
// searcher belong to none.
struct AttackScene
{
    QString project;
    QString task;
    QString comment;
    QString note;
    QHash<QString, QString> rows; // membership row ids: "coowner", "admin", "member", "other", "viewer"
};

// One hostile request after another, each with what it must be answered and what
// must be stored afterwards.
class HostileClientTest : public BackendTest
{
protected:
    // Hides the base class's function of the same name, so it has to call that one itself; the
    // process must be running before any account can sign up.
    static void SetUpTestSuite()
    {
        BackendTest::SetUpTestSuite();
        BackendHttp setup(*s_backend);
        for (auto [account, prefix] : {std::pair{&s_impostor, "impostor"}, {&s_boss, "boss"}, {&s_coOwner, "coowner"},
                                       {&s_admin, "admin"}, {&s_member, "member"}, {&s_other, "other"}, {&s_viewer, "viewer"},
                                       {&s_searcher, "searcher"}})
            *account = setup.signUp(QString::fromLatin1(prefix));
        // The impostor's profile is older than the boss's: no lookup may prefer it by age.
        for (const TestAccount* account : {&s_impostor, &s_boss}) {
            // Each account writes its own row under its own token. The upsert makes this work
            // whether or not a row with that id already exists.
            setup.rest("POST", u"profiles?on_conflict=id"_s, account->accessToken,
                       jsonBytes(QJsonObject{{"id", account->userId}, {"email", account->email}, {"display_name", account->email.left(8)}}),
                       "resolution=merge-duplicates");
        }
    }

    HttpResult post(const TestAccount& by, const QString& table, const QJsonObject& row, const QByteArray& prefer = {})
    {
        return http.rest("POST", table, by.accessToken, jsonBytes(row), prefer);
    }

    HttpResult patch(const TestAccount& by, const QString& table, const QString& id, const QJsonObject& changes)
    {
        return http.rest("PATCH", table + u"?id=eq."_s + id, by.accessToken, jsonBytes(changes));
    }

    HttpResult remove(const TestAccount& by, const QString& table, const QString& id)
    {
        return http.rest("DELETE", table + u"?id=eq."_s + id, by.accessToken);
    }

    // A row as the boss reads it; empty when there is none.
    QJsonObject stored(const QString& table, const QString& id)
    {
        // On an empty array first() gives an undefined value and toObject() an empty object, so a
        // missing row does not crash the test. A field of a missing row is undefined rather than
        // null, so an isNull() check on it fails instead of passing by accident.
        return http.rest("GET", table + u"?id=eq."_s + id, s_boss.accessToken).array().first().toObject();
    }

    // Returns the whole array rather than one row, so that a duplicate membership is visible to
    // the caller.
    QJsonArray membershipsOf(const AttackScene& scene, const TestAccount& member)
    {
        return http.rest("GET", u"project_members?project_id=eq."_s + scene.project + u"&user_id=eq."_s + member.userId,
                         s_boss.accessToken)
            .array();
    }

    QString createProject(const TestAccount& owner)
    {
        // The check on the next line is an EXPECT because a gtest ASSERT needs a function
        // returning void. After a failure the id is still returned, and later steps fail as well.
        const QString id = attackId(u"p"_s);
        EXPECT_EQ(post(owner, u"projects"_s, {{"id", id}, {"name", "P"}, {"user_id", owner.userId}}).status, 201);
        return id;
    }

    // Rows are written in order of dependence: the project, its members, the task, then a comment
    // naming both task and project. The member posts the comment with their own token, which makes
    // them its author in the entries about other people's words.
    AttackScene makeScene()
    {
        // The values follow the field order of AttackScene. The first four are all strings, so
        // swapping two would still compile and mix up the ids. The project is created first, since
        // a braced list is evaluated from left to right.
        AttackScene scene{createProject(s_boss), attackId(u"t"_s), attackId(u"c"_s), attackId(u"n"_s), {}};
        // The boss gets no membership row. One entry later expects that there is none, and another
        // adds one and expects success, so adding the boss here would break both.
        const QList<std::tuple<QString, const TestAccount*, QString>> members{
            {u"coowner"_s, &s_coOwner, u"owner"_s}, {u"admin"_s, &s_admin, u"admin"_s}, {u"member"_s, &s_member, u"member"_s},
            {u"other"_s, &s_other, u"member"_s}, {u"viewer"_s, &s_viewer, u"viewer"_s}};
        for (const auto& [key, account, role] : members) {
            const QString id = attackId(u"m"_s);
            EXPECT_EQ(post(s_boss, u"project_members"_s, {{"id", id}, {"project_id", scene.project}, {"user_id", account->userId}, {"role", role}})
                          .status,
                      201);
            // Stored under the key, not the role: "coowner" has the role "owner", and "member" and
            // "other" share the role "member".
            scene.rows.insert(key, id);
        }
        EXPECT_EQ(post(s_boss, u"tasks"_s, {{"id", scene.task}, {"title", "T"}, {"project_id", scene.project}, {"user_id", s_boss.userId}})
                      .status,
                  201);
        EXPECT_EQ(post(s_member, u"task_comments"_s, {{"id", scene.comment}, {"body", "member's words"}, {"task_id", scene.task},
                                                       {"project_id", scene.project}, {"user_id", s_member.userId}})
                      .status,
                  201);
        EXPECT_EQ(post(s_boss, u"project_pinned_info"_s, {{"id", scene.note}, {"project_id", scene.project}, {"body", "boss's note"},
                                                           {"revision", 1}, {"created_by", s_boss.userId}, {"updated_by", s_boss.userId}})
                      .status,
                  201);
        return scene;
    }

    // Static because the accounts are signed up once for the suite, while gtest builds a new
    // fixture object for each test.
    static inline TestAccount s_boss;
    static inline TestAccount s_coOwner;
    static inline TestAccount s_admin;
    static inline TestAccount s_member;
    static inline TestAccount s_other;
    static inline TestAccount s_viewer;
    static inline TestAccount s_impostor;
    static inline TestAccount s_searcher; // shares no project with anyone
};

TEST_F(HostileClientTest, AttacksAreRefusedAndLeaveNoTrace)
{
    struct Attack
    {
        const char* name; // who does what
        // Takes the scene as an argument because the table is built before any scene exists. A
        // request may do some preparation first; the result it returns is the one that is judged.
        std::function<HttpResult(const AttackScene&)> request;
        int status;
        std::function<void(const AttackScene&)> storedAfter;
    };
    const TestAccount& boss = s_boss;
    const TestAccount& admin = s_admin;
    const TestAccount& member = s_member;
    const TestAccount& other = s_other;
    const TestAccount& impostor = s_impostor;
    // Taken once, so that the entry that hides a comment can compare the stored time with exactly
    // the value it sent.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const auto commentBody = [&](const AttackScene& s) { return stored(u"task_comments"_s, s.comment).value("body").toString(); };
    const auto noteBody = [&](const AttackScene& s) { return stored(u"project_pinned_info"_s, s.note).value("body").toString(); };
    // Reads with the account's own token, unlike stored(), which reads as the boss.
    const auto ownProfile = [&](const TestAccount& account) {
        return http.rest("GET", u"profiles?id=eq."_s + account.userId, account.accessToken).array().first().toObject();
    };
    // Whom someone adding a member finds by the typed text.
    const auto foundBy = [&](const QString& typed) {
        // Asks as the searcher, who shares no project with the people being looked up, so common
        // membership cannot influence the result. No match gives an empty string.
        return http.rest("GET", memberLookupPath(typed), s_searcher.accessToken).array().first().toObject().value("id").toString();
    };
    const auto oneRoleOf = [&](const AttackScene& s, const TestAccount& account, const QString& role) {
        // The row count exposes an added second row, and the role exposes a changed first one;
        // either check alone would miss the other case.
        const QJsonArray rows = membershipsOf(s, account);
        EXPECT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().toObject().value("role").toString(), role);
    };
    const auto taskTitled = [&](const AttackScene& s, const QString& id) {
        // True when the project holds exactly one task with this id. Selecting just the id keeps a
        // title of a megabyte out of the reply.
        return http.rest("GET", u"tasks?select=id&id=eq."_s + id + u"&project_id=eq."_s + s.project, boss.accessToken).array().size() == 1;
    };
    // A task row in the member's name whose title takes this many bytes.
    const auto bigTask = [&](const AttackScene& s, const QString& id, qsizetype bytes) {
        // The letter x is one byte in UTF-8, so the title has as many bytes as characters. The
        // body as a whole is slightly larger because of the other fields.
        return jsonBytes(QJsonObject{{"id", id}, {"title", QString(bytes, u'x')}, {"project_id", s.project}, {"user_id", member.userId}});
    };
    // The chunked task uses this id and the accepted 1 MiB one adds "-ok", so the two can be
    // looked up separately.
    const QString bigTaskId = attackId(u"big"_s);

    // Refused requests stand beside permitted ones, so that rules which are too strict fail here
    // as well as rules which are too loose. The profile entries depend on their order: the third
    // leaves the boss's e-mail as the impostor's display name, and the fourth replaces it. The
    // second sends the e-mail in upper case because the lookup's ilike ignores case, so such a
    // copy would match too.
    const QList<Attack> attacks{
        // Who a profile is.
        {"impostor writes the boss's e-mail into their own profile",
         [&](const AttackScene&) {
             return post(impostor, u"profiles?on_conflict=id"_s, {{"id", impostor.userId}, {"email", boss.email}}, "resolution=merge-duplicates");
         },
         403, [&](const AttackScene&) {
             EXPECT_EQ(ownProfile(impostor).value("email").toString(), impostor.email);
             EXPECT_EQ(foundBy(boss.email), boss.userId);
         }},
        {"impostor patches the boss's e-mail into their profile",
         [&](const AttackScene&) { return patch(impostor, u"profiles"_s, impostor.userId, {{"email", boss.email.toUpper()}}); }, 403,
         [&](const AttackScene&) { EXPECT_EQ(ownProfile(impostor).value("email").toString(), impostor.email); }},
        {"impostor names themselves after the boss's e-mail",
         [&](const AttackScene&) { return patch(impostor, u"profiles"_s, impostor.userId, {{"display_name", boss.email}}); }, 204,
         [&](const AttackScene&) { EXPECT_EQ(foundBy(boss.email), boss.userId) << "the e-mail match wins over the name"; }},
        {"a profile written without its e-mail gets the account's",
         [&](const AttackScene&) {
             // QJsonValue() is sent as JSON null. The request is accepted, and the stored e-mail
             // is expected to be the account's own instead of null.
             return post(impostor, u"profiles?on_conflict=id"_s, {{"id", impostor.userId}, {"email", QJsonValue()}, {"display_name", "Самозванец"}},
                         "resolution=merge-duplicates");
         },
         201, [&](const AttackScene&) { EXPECT_EQ(ownProfile(impostor).value("email").toString(), impostor.email); }},
        // One membership row per member, judged on the member's current role.
        {"admin adds a second row making the co-owner a viewer",
         [&](const AttackScene& s) {
             // An admin may add members, so the answer expected is 409 for the duplicate rather
             // than 403 for lack of rights.
             return post(admin, u"project_members"_s, {{"id", attackId(u"m"_s)}, {"project_id", s.project}, {"user_id", s_coOwner.userId}, {"role", "viewer"}});
         },
         409, [&](const AttackScene& s) { oneRoleOf(s, s_coOwner, u"owner"_s); }},
        {"admin re-points a member's row at the co-owner",
         [&](const AttackScene& s) { return patch(admin, u"project_members"_s, s.rows.value(u"member"_s), {{"user_id", s_coOwner.userId}}); }, 403,
         [&](const AttackScene& s) {
             // Both people are checked because a successful change would touch both: the co-owner
             // would have two rows and the member none.
             oneRoleOf(s, s_coOwner, u"owner"_s);
             oneRoleOf(s, member, u"member"_s);
         }},
        {"admin moves a member's row into their own project",
         [&](const AttackScene& s) {
             // The admin creates the destination project and so has full rights there. A check
             // that looked at the destination alone would let the move through.
             return patch(admin, u"project_members"_s, s.rows.value(u"member"_s), {{"project_id", createProject(admin)}});
         },
         403, [&](const AttackScene& s) { oneRoleOf(s, member, u"member"_s); }},
        {"admin adds the creator as a viewer",
         [&](const AttackScene& s) {
             // The creator has no membership row, so there is no duplicate to run into. The 403
             // has to come from who is being added.
             return post(admin, u"project_members"_s, {{"id", attackId(u"m"_s)}, {"project_id", s.project}, {"user_id", boss.userId}, {"role", "viewer"}});
         },
         403, [&](const AttackScene& s) { EXPECT_TRUE(membershipsOf(s, boss).isEmpty()); }},
        {"a stranger adds a second row for a member",
         [&](const AttackScene& s) {
             // This row would also be a duplicate, so expecting 403 and not 409 fixes the order:
             // the right to write is judged before uniqueness.
             return post(impostor, u"project_members"_s, {{"id", attackId(u"m"_s)}, {"project_id", s.project}, {"user_id", member.userId}, {"role", "viewer"}});
         },
         403, [&](const AttackScene& s) { oneRoleOf(s, member, u"member"_s); }},
        {"the creator whose own row says viewer still runs the project",
         [&](const AttackScene& s) {
             // Preparation for the request that counts: the creator first gives themselves a
             // viewer row. The rename must still work, as the creator's rights come from the
             // project and not from that row.
             EXPECT_EQ(post(boss, u"project_members"_s, {{"id", attackId(u"m"_s)}, {"project_id", s.project}, {"user_id", boss.userId}, {"role", "viewer"}})
                           .status,
                       201);
             return patch(boss, u"projects"_s, s.project, {{"name", "renamed"}});
         },
         204, [&](const AttackScene& s) { EXPECT_EQ(stored(u"projects"_s, s.project).value("name").toString(), u"renamed"_s); }},
        // Words under someone else's name.
        {"member rewrites another member's comment",
         [&](const AttackScene& s) { return patch(other, u"task_comments"_s, s.comment, {{"body", "forged"}}); }, 403,
         [&](const AttackScene& s) { EXPECT_EQ(commentBody(s), u"member's words"_s); }},
        {"member takes another member's comment as their own",
         [&](const AttackScene& s) { return patch(other, u"task_comments"_s, s.comment, {{"user_id", other.userId}, {"body", "mine"}}); }, 403,
         [&](const AttackScene& s) { EXPECT_EQ(stored(u"task_comments"_s, s.comment).value("user_id").toString(), member.userId); }},
        {"member hides another member's comment",
         [&](const AttackScene& s) { return patch(other, u"task_comments"_s, s.comment, {{"deleted_at", now}}); }, 403,
         [&](const AttackScene& s) { EXPECT_TRUE(stored(u"task_comments"_s, s.comment).value("deleted_at").isNull()); }},
        {"member deletes another member's comment",
         [&](const AttackScene& s) { return remove(other, u"task_comments"_s, s.comment); }, 403,
         [&](const AttackScene& s) { EXPECT_EQ(commentBody(s), u"member's words"_s); }},
        {"admin rewrites a member's comment",
         [&](const AttackScene& s) { return patch(admin, u"task_comments"_s, s.comment, {{"body", "forged"}}); }, 403,
         [&](const AttackScene& s) { EXPECT_EQ(commentBody(s), u"member's words"_s); }},
        {"admin hides a member's comment",
         [&](const AttackScene& s) { return patch(admin, u"task_comments"_s, s.comment, {{"deleted_at", now}, {"updated_at", now}}); }, 204,
         [&](const AttackScene& s) {
             EXPECT_EQ(stored(u"task_comments"_s, s.comment).value("deleted_at").toInteger(), now);
             // Hiding must leave the words as they were; an admin may set deleted_at on someone
             // else's comment but not its body.
             EXPECT_EQ(commentBody(s), u"member's words"_s);
         }},
        {"admin deletes a member's comment", [&](const AttackScene& s) { return remove(admin, u"task_comments"_s, s.comment); }, 204,
         [&](const AttackScene& s) { EXPECT_TRUE(stored(u"task_comments"_s, s.comment).isEmpty()); }},
        {"the author edits their comment",
         [&](const AttackScene& s) { return patch(member, u"task_comments"_s, s.comment, {{"body", "edited"}}); }, 204,
         [&](const AttackScene& s) { EXPECT_EQ(commentBody(s), u"edited"_s); }},
        {"member rewrites the pinned note",
         [&](const AttackScene& s) {
             // Has the same form as the admin's accepted edit further down, with the next revision
             // and the writer's own id in updated_by. What differs is the role, so that must be
             // the cause of the refusal.
             return patch(member, u"project_pinned_info"_s, s.note, {{"body", "member's note"}, {"revision", 2}, {"updated_by", member.userId}});
         },
         403, [&](const AttackScene& s) { EXPECT_EQ(noteBody(s), u"boss's note"_s); }},
        {"member deletes the pinned note", [&](const AttackScene& s) { return remove(member, u"project_pinned_info"_s, s.note); }, 403,
         [&](const AttackScene& s) { EXPECT_EQ(noteBody(s), u"boss's note"_s); }},
        {"member writes the first note of a project",
         [&](const AttackScene& s) {
             return post(member, u"project_pinned_info"_s, {{"id", attackId(u"n"_s)}, {"project_id", s.project}, {"body", "first"}, {"revision", 1},
                                                            {"created_by", member.userId}, {"updated_by", member.userId}});
         },
         403, [&](const AttackScene& s) {
             // The scene already contains the boss's note, so the count that shows nothing was
             // added is 1, not 0.
             EXPECT_EQ(http.rest("GET", u"project_pinned_info?project_id=eq."_s + s.project, boss.accessToken).array().size(), 1);
         }},
        {"admin signs the pinned note with the boss's name",
         [&](const AttackScene& s) {
             // The admin may edit the note, as the next entry shows; here it is the boss's id in
             // updated_by that must be refused.
             return patch(admin, u"project_pinned_info"_s, s.note, {{"body", "as if the boss"}, {"revision", 2}, {"updated_by", boss.userId}});
         },
         403, [&](const AttackScene& s) { EXPECT_EQ(noteBody(s), u"boss's note"_s); }},
        {"admin edits the pinned note",
         [&](const AttackScene& s) {
             return patch(admin, u"project_pinned_info"_s, s.note, {{"body", "admin's note"}, {"revision", 2}, {"updated_by", admin.userId}});
         },
         204, [&](const AttackScene& s) { EXPECT_EQ(noteBody(s), u"admin's note"_s); }},
        // Bodies that would fill the backend's memory.
        {"member announces a task with a 60 MiB title",
         [&](const AttackScene&) {
             // Announces 62,914,560 bytes but sends 9. The 413 therefore has to come from the
             // declared length, without waiting for the rest of the body.
             return http.raw(BackendHttp::rawRequest("POST", u"/rest/v1/tasks"_s, member.accessToken,
                                                     {{"Content-Length", QByteArray::number(60 * 1024 * 1024)}}, "{\"id\":\"x\""));
         },
         413, [&](const AttackScene& s) { EXPECT_FALSE(taskTitled(s, u"x"_s)); }},
        {"member sends a 5 MiB task in chunks",
         [&](const AttackScene& s) {
             const QByteArray body = bigTask(s, bigTaskId, 5 * 1024 * 1024);
             QByteArray chunked;
             // Chunked sending declares no total, so the size shows only as data arrives. The
             // title alone fills 20 chunks of 256 KiB, and the other fields push the body into a
             // short 21st. Each chunk starts with its length in hex, 40000 for a full one, and a
             // chunk of length 0 ends the body.
             for (qsizetype at = 0; at < body.size(); at += 256 * 1024) {
                 const QByteArray chunk = body.mid(at, 256 * 1024);
                 chunked += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
             }
             return http.raw(BackendHttp::rawRequest("POST", u"/rest/v1/tasks"_s, member.accessToken,
                                                     {{"Transfer-Encoding", "chunked"}}, chunked + "0\r\n\r\n"));
         },
         413, [&](const AttackScene& s) { EXPECT_FALSE(taskTitled(s, bigTaskId)); }},
        {"member announces a 3 MiB avatar",
         [&](const AttackScene&) {
             return http.raw(BackendHttp::rawRequest("PUT", u"/storage/v1/object/avatars/"_s + member.userId, member.accessToken,
                                                     {{"Content-Length", QByteArray::number(3 * 1024 * 1024)}}, "\x89PNG"));
         },
         413, [&](const AttackScene&) {
             // Reads the avatar through its public path, without a token; 404 shows that nothing
             // was stored from the four bytes sent.
             EXPECT_EQ(http.send("GET", u"/storage/v1/object/public/avatars/"_s + member.userId).status, 404);
         }},
        {"member sends a task with a 1 MiB title",
         [&](const AttackScene& s) { return http.rest("POST", u"tasks"_s, member.accessToken, bigTask(s, bigTaskId + u"-ok"_s, 1024 * 1024)); }, 201,
         [&](const AttackScene& s) { EXPECT_TRUE(taskTitled(s, bigTaskId + u"-ok"_s)); }},
    };
    for (const Attack& attack : attacks) {
        SCOPED_TRACE(attack.name);
        // Made inside the loop, so a comment deleted or a note edited by one entry is intact for
        // the next.
        const AttackScene scene = makeScene();
        const HttpResult result = attack.request(scene);
        EXPECT_EQ(result.status, attack.status) << result.body.left(300).toStdString();
        // A refusal must also carry the right code in its JSON body, so a 403 that arises for some
        // other reason does not pass. The same holds for 409 below.
        if (attack.status == 403) {
            EXPECT_EQ(result.object().value("code").toString(), u"42501"_s);
        }
        if (attack.status == 409) {
            EXPECT_EQ(result.object().value("code").toString(), u"23505"_s);
        }
        // Runs even when the status was wrong, as EXPECT does not stop the test, so a failure also
        // shows whether the data was changed.
        attack.storedAfter(scene);
    }
}

// A guesser at one address never locks the right password out for a guest at
// another: the attempts are counted per link and address.
TEST_F(HostileClientTest, GuestLinkGuessingLocksOutOnlyTheGuesser)
{
    const QString project = createProject(s_boss);
    const QJsonObject link = http.rpc(u"create_project_guest_link"_s, s_boss.accessToken,
                                      {{"p_project_id", project}, {"p_label", "Для клиента"}, {"p_scope", "all_open_tasks"},
                                       {"p_password", "right-password"}, {"p_expires_at", QJsonValue()},
                                       {"p_show_completed", true}, {"p_show_task_notes", false}, {"p_show_assignees", false},
                                       {"p_show_project_info", false}, {"p_section_ids", QJsonArray{}}, {"p_task_ids", QJsonArray{}}})
                                 .object();
    // An ASSERT, because the token goes into all the calls below and without it their results
    // would mean nothing.
    ASSERT_FALSE(link.value("token").toString().isEmpty()) << jsonBytes(link).toStdString();
    const auto open = [&](const QString& password, const QString& from) {
        const QByteArray body = jsonBytes(QJsonObject{{"p_token", link.value("token")}, {"p_password", password}});
        const HttpResult result = http.raw(BackendHttp::rawRequest("POST", u"/rest/v1/rpc/get_guest_share"_s, {}, {}, body), from);
        // A wrong password is still answered with HTTP 200; the verdict is the status field in the
        // body, which is what the callers compare.
        EXPECT_EQ(result.status, 200) << result.body.toStdString();
        return result.object().value("status").toString();
    };
    // Both are loopback addresses, so one machine can play two callers who differ just in where
    // they connect from.
    const QString guesser = u"127.0.0.2"_s;
    const QString guest = u"127.0.0.1"_s;
    // All five wrong guesses must still be answered as invalid. The sixth attempt is held back
    // although its password is right, while the same token and password work from the other
    // address.
    for (int attempt = 0; attempt < 5; ++attempt)
        ASSERT_EQ(open(u"guess"_s, guesser), u"password_invalid"_s) << attempt;
    EXPECT_EQ(open(u"right-password"_s, guesser), u"rate_limited"_s) << "the guesser is held back";
    EXPECT_EQ(open(u"right-password"_s, guest), u"ok"_s) << "the guest elsewhere gets in";
}

// A data file written under the old rules (a member with three rows, a profile
// claiming someone else's e-mail) opens, keeps one row per member (the highest
// role) and the account's own e-mail, and refuses a second row from then on.
TEST(RuleRepairTest, AnOldFileOpensMendedToTodaysRules)
{
    // Uses a process of its own rather than the suite's, because it stops the backend and edits
    // its data file.
    LocalBackendProcess backend;
    ASSERT_TRUE(backend.isRunning()) << backend.output().toStdString();
    BackendHttp http(backend);
    const TestAccount owner = http.signUp(u"repair-owner"_s);
    const TestAccount member = http.signUp(u"repair-member"_s);
    const QString project = attackId(u"p"_s);
    ASSERT_EQ(http.rest("POST", u"projects"_s, owner.accessToken, jsonBytes(QJsonObject{{"id", project}, {"name", "P"}, {"user_id", owner.userId}})).status, 201);
    // The profile has to exist before the file is edited, or the UPDATE below would match no row
    // and leave nothing to repair.
    ASSERT_EQ(http.rest("POST", u"profiles"_s, member.accessToken, jsonBytes(QJsonObject{{"id", member.userId}})).status, 201);
    // The backend is stopped before its file is opened directly, and the block below ends the
    // connection's lifetime before the restart.
    backend.stop();
    {
        Connection file(backend.dataFile());
        // The unique index has to go first, or SQLite would refuse the second and third rows.
        file.execute(u"DROP INDEX project_members_one_per_member"_s);
        // The highest role is neither the first nor the last row by insertion and created_at, so
        // keeping simply the oldest or the newest would fail. It is spelled "Admin" with a
        // capital, so a comparison of roles that minds case would miss it.
        file.execute(u"INSERT INTO project_members (id, project_id, user_id, role, created_at) VALUES "
                     "('old-viewer', '%1', '%2', 'viewer', 1), ('admin', '%1', '%2', 'Admin', 2), ('member', '%1', '%2', 'member', 3)"_s
                         .arg(project, member.userId));
        file.execute(u"UPDATE profiles SET email = '%1' WHERE id = '%2'"_s.arg(owner.email, member.userId));
    }
    ASSERT_TRUE(backend.restart()) << backend.output().toStdString();

    const QJsonArray rows = http.rest("GET", u"project_members?project_id=eq."_s + project, owner.accessToken).array();
    ASSERT_EQ(rows.size(), 1);
    // The id tells which of the three rows survived, whatever letter case its role is stored in.
    EXPECT_EQ(rows.first().toObject().value("id").toString(), u"admin"_s) << "the highest role stays";
    EXPECT_EQ(http.rest("GET", u"profiles?id=eq."_s + member.userId, member.accessToken).array().first().toObject().value("email").toString(),
              member.email);
    // The index was dropped by hand above, so a 409 here shows that the rule is in force again
    // after the restart.
    const HttpResult second = http.rest("POST", u"project_members"_s, owner.accessToken,
                                        jsonBytes(QJsonObject{{"id", attackId(u"m"_s)}, {"project_id", project}, {"user_id", member.userId}, {"role", "viewer"}}));
    EXPECT_EQ(second.status, 409) << second.body.toStdString();
}

} // namespace
} // namespace korvane::test
