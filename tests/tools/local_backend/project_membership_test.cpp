/*
 * Checks who can see and change what around project membership, with several signed-up accounts
 * talking to one backend. Rows are created over REST with the token of the account that acts, then
 * read back with the token of the account whose view is in question. Losing a membership must end
 * access both in REST answers and on a sync stream that is already open. Removing members depends
 * on rank, and profiles of strangers come out only through one exact form of lookup.
 */
#include "backend_test.h"
#include "sync_stream_reader.h"

#include <QUrl>
#include <QUuid>

namespace korvane::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Adds 12 hex digits of a random UUID to the prefix, since the Id128 form has no braces or dashes.
// Rows made by different cases and tests therefore do not collide.
QString freshId(const QString& prefix)
{
    return prefix + u'-' + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// The empty bucket list says that the client holds nothing yet, so the stream starts with the full
// set of rows. Each call makes a new client_id.
QJsonObject firstStreamBody()
{
    return QJsonObject{{"buckets", QJsonArray{}}, {"include_checksum", true}, {"raw_data", true},
                       {"parameters", QJsonObject{}}, {"client_id", freshId(u"client"_s)}};
}

// The rows of a table the sync stream leaves in a user's bucket: PUTs not followed
// by a REMOVE of the same row.
QSet<QString> streamedIds(const SyncStreamReader& stream, const QString& table)
{
    // The operations are replayed in the order they came, so the last one for a row decides: PUT,
    // REMOVE, PUT leaves it in the set, while PUT, PUT, REMOVE takes it out. Whatever is not a PUT
    // counts as a removal.
    QSet<QString> ids;
    for (const QJsonObject& op : stream.ops()) {
        if (op.value("object_type").toString() != table)
            continue;
        if (op.value("op").toString() == u"PUT"_s)
            ids.insert(op.value("object_id").toString());
        else
            ids.remove(op.value("object_id").toString());
    }
    return ids;
}

class ProjectMembershipTest : public BackendTest
{
protected:
    // A plain insert without the merge preference. The whole result goes back to the caller, which
    // checks the status itself.
    HttpResult post(const TestAccount& account, const QString& table, const QJsonObject& row)
    {
        return http.rest("POST", table, account.accessToken, jsonBytes(row));
    }

    // Sets the owner only through the project's user_id; a test that needs a membership row for
    // the owner adds it with addMember. The check is an EXPECT because a gtest ASSERT cannot be
    // used in a function that returns a value.
    QString createProject(const TestAccount& owner)
    {
        const QString projectId = freshId(u"p"_s);
        EXPECT_EQ(post(owner, u"projects"_s, {{"id", projectId}, {"name", "P"}, {"user_id", owner.userId}}).status, 201);
        return projectId;
    }

    // The request is made with the token of "by", which must be allowed to add members. The
    // returned id is that of the membership row, not of the user, and it is the one to use for
    // deleting the membership.
    QString addMember(const TestAccount& by, const QString& projectId, const TestAccount& member, const QString& role)
    {
        const QString id = freshId(u"m"_s);
        const HttpResult added = post(by, u"project_members"_s,
                                      {{"id", id}, {"project_id", projectId}, {"user_id", member.userId}, {"role", role}});
        EXPECT_EQ(added.status, 201) << added.body.toStdString();
        return id;
    }

    // Sorted, so that comparisons do not depend on the order of the answer; an expected list with
    // several ids has to be sorted as well.
    QStringList ids(const HttpResult& result)
    {
        QStringList list;
        for (const QJsonValue& row : result.array())
            list << row.toObject().value("id").toString();
        list.sort();
        return list;
    }

    // The answer is only as good as the reader's access: a row hidden from this account looks the
    // same as a deleted one. That is why the tests ask as the project's owner.
    bool membershipExists(const TestAccount& owner, const QString& membershipId)
    {
        return !http.rest("GET", u"project_members?id=eq."_s + membershipId, owner.accessToken).array().isEmpty();
    }

    // Builds the one query shape that may find a stranger: id, e-mail or name equal to the value,
    // four fixed columns and a limit of 1. The value is quoted so that commas, dots and brackets
    // in it do not split the filter. Backslashes are doubled before quotes are escaped; the other
    // way round, the backslashes added for the quotes would be doubled too. For example, a"b
    // becomes "a\"b" and a\b becomes "a\\b". The whole filter is then percent-encoded for the URL.
    static QString lookupPath(const QString& value)
    {
        const QString quoted = u"\""_s + QString(value).replace(u"\\"_s, u"\\\\"_s).replace(u"\""_s, u"\\\""_s) + u"\""_s;
        const QString filter = u"(id.eq.%1,email.ilike.%1,display_name.ilike.%1)"_s.arg(quoted);
        return u"profiles?select=id,email,display_name,avatar_url&or="_s + QString::fromUtf8(QUrl::toPercentEncoding(filter))
            + u"&limit=1"_s;
    }
};

// Owner O, member M and member R share a project; R leaves. Before, R reads the
// project's rows (their own task among them) through REST and the stream; after,
// nothing of the project, their own task and its later edits included.
TEST_F(ProjectMembershipTest, LeavingAProjectEndsAccessToAllItsRows)
{
    const TestAccount owner = http.signUp(u"leave-owner"_s);
    const TestAccount member = http.signUp(u"leave-member"_s);
    const TestAccount leaver = http.signUp(u"leave-removed"_s);
    const QString projectId = createProject(owner);
    addMember(owner, projectId, member, u"member"_s);
    const QString leaverMembership = addMember(owner, projectId, leaver, u"member"_s);

    const QString ownerTask = freshId(u"t"_s);
    const QString leaverTask = freshId(u"t"_s);
    // This task has no project. It is the control: it must outlast the leaving, or the test would
    // also pass if the leaver simply lost everything.
    const QString inboxTask = freshId(u"t"_s);
    const QString comment = freshId(u"c"_s);
    ASSERT_EQ(post(owner, u"tasks"_s, {{"id", ownerTask}, {"title", "O"}, {"project_id", projectId}, {"user_id", owner.userId}}).status, 201);
    ASSERT_EQ(post(leaver, u"tasks"_s, {{"id", leaverTask}, {"title", "R"}, {"project_id", projectId}, {"user_id", leaver.userId}}).status, 201);
    ASSERT_EQ(post(leaver, u"tasks"_s, {{"id", inboxTask}, {"title", "mine"}, {"user_id", leaver.userId}}).status, 201);
    ASSERT_EQ(post(leaver, u"task_comments"_s, {{"id", comment}, {"body", "x"}, {"task_id", leaverTask}, {"project_id", projectId},
                                                 {"user_id", leaver.userId}}).status, 201);

    // Opened while the leaver is still a member and kept open across the removal, so the test sees
    // rows being withdrawn from a client that already has them, not just missing from a new
    // stream.
    SyncStreamReader stream(backend(), leaver.accessToken, firstStreamBody());
    ASSERT_TRUE(stream.waitForCompletions(1)) << stream.errorBody().toStdString();
    EXPECT_EQ(streamedIds(stream, u"tasks"_s), (QSet<QString>{ownerTask, leaverTask, inboxTask}));
    QStringList before{ownerTask, leaverTask, inboxTask};
    before.sort();
    EXPECT_EQ(ids(http.rest("GET", u"tasks?select=id"_s, leaver.accessToken)), before);

    // The owner deletes the membership row; nothing is done to the tasks or the comment
    // themselves.
    ASSERT_EQ(http.rest("DELETE", u"project_members?id=eq."_s + leaverMembership, owner.accessToken).status, 204);
    // Later edits by the others must not reach R either.
    ASSERT_EQ(http.rest("PATCH", u"tasks?id=eq."_s + leaverTask, member.accessToken, jsonBytes(QJsonObject{{"title", "edited"}})).status, 204);

    // The removals may arrive after the DELETE has answered, so the condition is worked out again
    // from all operations so far until it holds. Tasks, comments and the project must all be gone,
    // with the inbox task left.
    ASSERT_TRUE(stream.waitUntil([&](const QList<QJsonObject>&) {
        return streamedIds(stream, u"tasks"_s) == QSet<QString>{inboxTask} && streamedIds(stream, u"task_comments"_s).isEmpty()
            && streamedIds(stream, u"projects"_s).isEmpty();
    })) << "the stream takes the project's rows away";
    EXPECT_EQ(ids(http.rest("GET", u"tasks?select=id"_s, leaver.accessToken)), QStringList{inboxTask});
    // Lost access shows as an empty list rather than as an error, so the rows are counted and the
    // status is not looked at.
    for (const QString& path : {u"projects?id=eq."_s, u"tasks?project_id=eq."_s, u"task_comments?project_id=eq."_s,
                                u"project_members?project_id=eq."_s}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(http.rest("GET", path + projectId, leaver.accessToken).array().isEmpty());
    }
    // The old task still names the leaver in user_id, so a rule based on authorship alone would
    // let it through here.
    EXPECT_TRUE(http.rest("GET", u"tasks?user_id=eq."_s + leaver.userId + u"&project_id=eq."_s + projectId, leaver.accessToken)
                    .array().isEmpty())
        << "creating a row grants nothing once out of the project";
    // Writes follow reads: R can no longer change their old task.
    http.rest("PATCH", u"tasks?id=eq."_s + leaverTask, leaver.accessToken, jsonBytes(QJsonObject{{"title", "late"}}));
    // The PATCH's own status is not checked, only its effect: the title must still be "edited",
    // written by the remaining member, and not "late". The owner reads it, as the leaver no longer
    // can.
    EXPECT_EQ(http.rest("GET", u"tasks?id=eq."_s + leaverTask, owner.accessToken).array().first().toObject().value("title"), u"edited"_s);
    EXPECT_EQ(http.rest("GET", u"tasks?id=eq."_s + leaverTask, member.accessToken).array().size(), 1) << "the others keep it";
}

// Removing a membership follows the rules of changing it; nobody removes the owner.
TEST_F(ProjectMembershipTest, MembershipRemovalFollowsRanks)
{
    const TestAccount owner = http.signUp(u"rank-owner"_s);
    const TestAccount coOwner = http.signUp(u"rank-coowner"_s);
    const TestAccount admin = http.signUp(u"rank-admin"_s);
    const TestAccount otherAdmin = http.signUp(u"rank-admin2"_s);
    const TestAccount member = http.signUp(u"rank-member"_s);
    struct Case
    {
        const char* name;
        // Points at the accounts declared above, which outlive the list of cases.
        const TestAccount* actor;
        QString target; // "owner", "coowner", "admin", "otheradmin", "member"
        bool removed;
    };
    // The owner and the co-owner both hold the role "owner"; what sets the owner apart is being
    // the project's user_id. That row is refused to everyone, the owner included. An admin may
    // remove admins and members but not a co-owner, and a member may remove only their own row.
    const QList<Case> cases{
        {"admin removes the owner's row", &admin, u"owner"_s, false},
        {"admin removes a co-owner", &admin, u"coowner"_s, false},
        {"co-owner removes the owner's row", &coOwner, u"owner"_s, false},
        {"the owner removes their own row", &owner, u"owner"_s, false},
        {"member removes an admin", &member, u"admin"_s, false},
        {"admin removes another admin", &admin, u"otheradmin"_s, true},
        {"admin removes a member", &admin, u"member"_s, true},
        {"owner removes a co-owner", &owner, u"coowner"_s, true},
        {"a member leaves", &member, u"member"_s, true},
        {"an admin leaves", &admin, u"admin"_s, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A case may delete a row, so each one gets a new project with all five memberships. The
        // accounts are reused.
        const QString projectId = createProject(owner);
        // The keys are the words used in Case::target. A word missing here would give an empty id,
        // and the DELETE would match no membership.
        QHash<QString, QString> rows;
        rows.insert(u"owner"_s, addMember(owner, projectId, owner, u"owner"_s));
        rows.insert(u"coowner"_s, addMember(owner, projectId, coOwner, u"owner"_s));
        rows.insert(u"admin"_s, addMember(owner, projectId, admin, u"admin"_s));
        rows.insert(u"otheradmin"_s, addMember(owner, projectId, otherAdmin, u"admin"_s));
        rows.insert(u"member"_s, addMember(owner, projectId, member, u"member"_s));

        const QString target = rows.value(testCase.target);
        const HttpResult result = http.rest("DELETE", u"project_members?id=eq."_s + target, testCase.actor->accessToken);
        EXPECT_EQ(result.status, testCase.removed ? 204 : 403) << result.body.toStdString();
        if (!testCase.removed) {
            // 42501 is PostgreSQL's code for insufficient privilege.
            EXPECT_EQ(result.object().value("code"), u"42501"_s);
        }
        EXPECT_EQ(membershipExists(owner, target), !testCase.removed);
        // The other four rows are checked in both outcomes, so a removal that reaches beyond its
        // target is caught.
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            if (it.value() != target) {
                EXPECT_TRUE(membershipExists(owner, it.value())) << it.key().toStdString() << " stays";
            }
        }
    }
    // Handing the owner's row to someone else is refused as well.
    const QString projectId = createProject(owner);
    const QString ownerRow = addMember(owner, projectId, owner, u"owner"_s);
    addMember(owner, projectId, coOwner, u"owner"_s);
    // Changing user_id would take the owner's membership away without a DELETE, so it has to be
    // refused even to an account with the role "owner".
    const HttpResult moved = http.rest("PATCH", u"project_members?id=eq."_s + ownerRow, coOwner.accessToken,
                                       jsonBytes(QJsonObject{{"user_id", coOwner.userId}}));
    EXPECT_EQ(moved.status, 403);
    EXPECT_EQ(http.rest("GET", u"project_members?id=eq."_s + ownerRow, owner.accessToken).array().first().toObject().value("user_id"),
              owner.userId);
    // The id already exists, so this merges into the owner's row with the same user and role.
    // Nothing changes hands, which is why the rule above does not stop it.
    EXPECT_EQ(http.rest("POST", u"project_members"_s, owner.accessToken,
                        jsonBytes(QJsonObject{{"id", ownerRow}, {"project_id", projectId}, {"user_id", owner.userId}, {"role", "owner"}}),
                        "resolution=merge-duplicates").status,
              201)
        << "an upload replayed by the owner is accepted";
}

// Anyone signed in finds one profile by its exact e-mail, name or id, ignoring
// case (Cyrillic too); nothing else about strangers is readable.
TEST_F(ProjectMembershipTest, StrangersAreFoundOnlyByAnExactLookup)
{
    const TestAccount seeker = http.signUp(u"lookup-seeker"_s);
    const TestAccount stranger = http.signUp(u"lookup-stranger"_s);
    const TestAccount other = http.signUp(u"lookup-other"_s);
    // The random suffix makes the full name unique, so "Анна Ёлкина" alone is just a prefix of it.
    // The Cyrillic letters matter because SQLite's built-in case folding covers ASCII only.
    const QString name = u"Анна Ёлкина "_s + freshId(u"x"_s);
    ASSERT_EQ(http.rest("POST", u"profiles?on_conflict=id"_s, stranger.accessToken,
                        jsonBytes(QJsonObject{{"id", stranger.userId}, {"email", stranger.email}, {"display_name", name},
                                              {"view_prefs", "private"}}),
                        "resolution=merge-duplicates").status,
              201);
    // This name really contains the two wildcard characters of LIKE, so an escaped pattern has
    // someone to find.
    ASSERT_EQ(http.rest("POST", u"profiles?on_conflict=id"_s, other.accessToken,
                        jsonBytes(QJsonObject{{"id", other.userId}, {"email", other.email}, {"display_name", u"Анна_%"_s}}),
                        "resolution=merge-duplicates").status,
              201);

    struct Case
    {
        const char* name;
        QString path;
        QString found; // empty: nobody
    };
    const QString prefix = stranger.email.left(stranger.email.indexOf(u'@'));
    // The value анна\_\% stands for the literal text анна_%, which is the other account's name in
    // another case. Анна\% stands for Анна%, a name nobody has, and a bare % must not act as a
    // pattern. The last five paths leave the permitted shape by their filter or their columns, and
    // find nobody even when they carry the stranger's exact e-mail or id.
    const QList<Case> cases{
        {"exact e-mail", lookupPath(stranger.email), stranger.userId},
        {"e-mail in other case", lookupPath(stranger.email.toUpper()), stranger.userId},
        {"Cyrillic name in lower case", lookupPath(name.toLower()), stranger.userId},
        {"Cyrillic name in upper case", lookupPath(name.toUpper()), stranger.userId},
        {"exact id", lookupPath(stranger.userId), stranger.userId},
        {"escaped wildcards match themselves", lookupPath(u"анна\\_\\%"_s), other.userId},
        {"e-mail prefix", lookupPath(prefix), {}},
        {"pattern", lookupPath(u"%"_s), {}},
        {"star pattern", lookupPath(u"*"_s), {}},
        {"escaped pattern that is no name", lookupPath(u"Анна\\%"_s), {}},
        {"name prefix", lookupPath(u"Анна Ёлкина"_s), {}},
        {"listing", u"profiles?select=id,email"_s, {}},
        {"plain ilike filter", u"profiles?select=id&email=ilike."_s + QString::fromUtf8(QUrl::toPercentEncoding(stranger.email)), {}},
        {"id list", u"profiles?select=id&id=in.("_s + stranger.userId + u")"_s, {}},
        {"private column", lookupPath(stranger.email).replace(u"avatar_url"_s, u"view_prefs"_s), {}},
        {"every column", lookupPath(stranger.email).replace(u"select=id,email,display_name,avatar_url"_s, u"select=*"_s), {}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const HttpResult result = http.rest("GET", testCase.path, seeker.accessToken);
        // A lookup outside the permitted shape also answers 200 with no strangers in it, so it
        // looks the same as a lookup that simply missed.
        ASSERT_EQ(result.status, 200) << result.body.toStdString();
        QStringList found = ids(result);
        // Seekers may see their own profile, for instance in the plain listing, and that is not
        // what is tested here.
        found.removeAll(seeker.userId);
        EXPECT_EQ(found, testCase.found.isEmpty() ? QStringList() : QStringList{testCase.found});
        if (!testCase.found.isEmpty()) {
            // The stranger has view_prefs stored, so its absence shows that the answer is limited
            // to the selected columns.
            EXPECT_FALSE(result.array().first().toObject().contains("view_prefs"));
        }
    }
    EXPECT_TRUE(http.rest("GET", lookupPath(stranger.email), {}).array().isEmpty()) << "signed out, nobody is found";

    // A found stranger can be added, and is then a co-member like any other.
    const QString projectId = createProject(seeker);
    addMember(seeker, projectId, stranger, u"member"_s);
    // A plain filter by id is not the exact lookup form; it finds the stranger now because the two
    // share a project.
    EXPECT_EQ(ids(http.rest("GET", u"profiles?select=id&id=eq."_s + stranger.userId, seeker.accessToken)), QStringList{stranger.userId});
}

} // namespace
} // namespace korvane::test
