/*
 * Drives the table endpoints over HTTP with signed-up accounts and reads rows back to see what was
 * really stored. A forbidden insert answers 403, while an update or delete that finds no row the
 * caller may change can still answer 204, so the data has to be checked and not just the status.
 * The rest covers escaping of filter values, conflict handling through the prefer argument, and
 * error codes.
 */
#include "backend_test.h"

#include <QUrl>

namespace korvane::test {
namespace {

using namespace Qt::Literals::StringLiterals;

QString encoded(const QString& value)
{
    // Percent encoding leaves only ASCII, so Latin-1 loses nothing. Commas, quotes, brackets and
    // percent signs in the value are all encoded.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

class RestTableTest : public BackendTest
{
protected:
    // An empty array means the account cannot see the task, so the same call serves as a
    // visibility check and as a way to read the stored title.
    QJsonArray titlesOf(const TestAccount& account, const QString& taskId)
    {
        return http.rest("GET", u"tasks?select=title&id=eq."_s + taskId, account.accessToken).array();
    }
};

TEST_F(RestTableTest, UsersSeeAndChangeOnlyTheirOwnRows)
{
    const TestAccount alice = http.signUp(u"alice"_s);
    const TestAccount bob = http.signUp(u"bob"_s);
    const QString taskId = u"task-"_s + alice.userId;
    ASSERT_EQ(http.rest("POST", u"tasks"_s, alice.accessToken, jsonBytes(QJsonObject{{"id", taskId}, {"title", "mine"}, {"user_id", alice.userId}})).status, 201);

    EXPECT_EQ(titlesOf(alice, taskId).size(), 1);
    EXPECT_TRUE(titlesOf(bob, taskId).isEmpty());
    EXPECT_TRUE(http.rest("GET", u"tasks?id=eq."_s + taskId, {}).array().isEmpty()) << "anonymous reads nothing";

    // Bob's filter finds no row he may change, and that is no error: both calls answer 204 with
    // nothing done. The proof is the read as alice at the end.
    EXPECT_EQ(http.rest("PATCH", u"tasks?id=eq."_s + taskId, bob.accessToken, jsonBytes(QJsonObject{{"title", "stolen"}})).status, 204);
    EXPECT_EQ(http.rest("DELETE", u"tasks?id=eq."_s + taskId, bob.accessToken).status, 204);
    // An upsert onto an id that belongs to someone else is refused as a whole; the conflict may
    // not turn the insert into an update of alice's row.
    const HttpResult overwrite = http.rest("POST", u"tasks"_s, bob.accessToken,
                                           jsonBytes(QJsonObject{{"id", taskId}, {"title", "stolen"}, {"user_id", bob.userId}}),
                                           "resolution=merge-duplicates");
    EXPECT_EQ(overwrite.status, 403);
    EXPECT_EQ(overwrite.object().value("code"), u"42501"_s);
    const HttpResult foreignOwner = http.rest("POST", u"tasks"_s, bob.accessToken,
                                              jsonBytes(QJsonObject{{"id", u"planted"_s}, {"title", "x"}, {"user_id", alice.userId}}));
    EXPECT_EQ(foreignOwner.status, 403);
    EXPECT_EQ(http.rest("POST", u"tasks"_s, {}, jsonBytes(QJsonObject{{"id", u"anon"_s}})).status, 401);

    const QJsonArray after = titlesOf(alice, taskId);
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after.first().toObject().value("title"), u"mine"_s);
    // Alice would own the planted row and could see it, so an empty answer shows the insert left
    // nothing behind.
    EXPECT_TRUE(http.rest("GET", u"tasks?id=eq.planted"_s, alice.accessToken).array().isEmpty());
}

TEST_F(RestTableTest, ProjectMembersSeeProjectRowsAndViewersCannotWrite)
{
    const TestAccount owner = http.signUp(u"owner"_s);
    const TestAccount guest = http.signUp(u"guest"_s);
    const QString projectId = u"project-"_s + owner.userId;
    const QString taskId = u"shared-"_s + owner.userId;
    http.rest("POST", u"profiles"_s, owner.accessToken, jsonBytes(QJsonObject{{"id", owner.userId}, {"email", owner.email}}));
    http.rest("POST", u"projects"_s, owner.accessToken, jsonBytes(QJsonObject{{"id", projectId}, {"name", "P"}, {"user_id", owner.userId}}));
    http.rest("POST", u"tasks"_s, owner.accessToken,
              jsonBytes(QJsonObject{{"id", taskId}, {"title", "shared"}, {"project_id", projectId}, {"user_id", owner.userId}}));
    EXPECT_TRUE(titlesOf(guest, taskId).isEmpty());

    const QString memberId = u"member-"_s + guest.userId;
    const HttpResult byGuest = http.rest("POST", u"project_members"_s, guest.accessToken,
                                         jsonBytes(QJsonObject{{"id", memberId}, {"project_id", projectId}, {"user_id", guest.userId}, {"role", "member"}}));
    EXPECT_EQ(byGuest.status, 403) << "nobody adds themselves to someone else's project";
    // The owner may add the guest under the id refused a moment ago. A plain insert would report a
    // duplicate if the refused one had left a row.
    ASSERT_EQ(http.rest("POST", u"project_members"_s, owner.accessToken,
                        jsonBytes(QJsonObject{{"id", memberId}, {"project_id", projectId}, {"user_id", guest.userId}, {"role", "viewer"}}))
                  .status,
              201);

    EXPECT_EQ(titlesOf(guest, taskId).size(), 1);
    EXPECT_EQ(http.rest("GET", u"projects?id=eq."_s + projectId, guest.accessToken).array().size(), 1);
    EXPECT_EQ(http.rest("GET", u"profiles?id=eq."_s + owner.userId, guest.accessToken).array().size(), 1);

    http.rest("PATCH", u"tasks?id=eq."_s + taskId, guest.accessToken, jsonBytes(QJsonObject{{"title", "by viewer"}}));
    EXPECT_EQ(titlesOf(owner, taskId).first().toObject().value("title"), u"shared"_s);
    EXPECT_EQ(http.rest("POST", u"tasks"_s, guest.accessToken,
                        jsonBytes(QJsonObject{{"id", u"viewer-task"_s}, {"project_id", projectId}, {"user_id", guest.userId}}))
                  .status,
              403);

    // A role change needs no new sign-in: the guest's unchanged access token can write as soon as
    // the membership row says member, and sees nothing once that row is deleted.
    http.rest("PATCH", u"project_members?id=eq."_s + memberId, owner.accessToken, jsonBytes(QJsonObject{{"role", "member"}}));
    EXPECT_EQ(http.rest("PATCH", u"tasks?id=eq."_s + taskId, guest.accessToken, jsonBytes(QJsonObject{{"title", "by member"}})).status, 204);
    EXPECT_EQ(titlesOf(owner, taskId).first().toObject().value("title"), u"by member"_s);

    http.rest("DELETE", u"project_members?id=eq."_s + memberId, owner.accessToken);
    EXPECT_TRUE(titlesOf(guest, taskId).isEmpty());
}

TEST_F(RestTableTest, FilterValuesWithQuotesCommasAndBracketsStayValues)
{
    const TestAccount account = http.signUp(u"filters"_s);
    const QString tricky = u"Ann, (the \"boss\") \\ 50%_off"_s;
    http.rest("POST", u"profiles"_s, account.accessToken,
              jsonBytes(QJsonObject{{"id", account.userId}, {"email", account.email}, {"display_name", tricky}}));

    // Backslashes must be doubled first; the other way round, the ones just added before quotes
    // would be doubled too and the quote would end the value early. For example a"b becomes
    // "a\"b".
    const auto quote = [](QString value) -> QString {
        value.replace(u"\\"_s, u"\\\\"_s).replace(u"\""_s, u"\\\""_s);
        return u"\""_s + value + u"\""_s;
    };
    // Same order here, for the wildcards of ilike. The result then goes through quote, so a
    // literal % travels as \\% and the filter parser reduces it to \%, which matches just a
    // percent sign.
    const auto likeLiteral = [](QString value) -> QString {
        return value.replace(u"\\"_s, u"\\\\"_s).replace(u"%"_s, u"\\%"_s).replace(u"_"_s, u"\\_"_s);
    };
    struct Case
    {
        QString query;
        int rows;
    };
    const QString select = u"profiles?select=id,display_name&"_s;
    // The account can see one profile, its own, so a count of 1 means the filter matched and 0
    // that it did not. A lone % matches any name, while \% wants the name to be exactly one
    // percent sign. The value x",id.neq."y must stay one string: if its quotes closed the value,
    // id.neq.y would match the row and give 1.
    const QList<Case> cases{
        {u"or="_s + encoded(u"(id.eq."_s + quote(tricky) + u",display_name.ilike."_s + quote(likeLiteral(tricky.toUpper())) + u")"_s), 1},
        {u"display_name=eq."_s + encoded(tricky), 1},
        {u"display_name=in."_s + encoded(u"(\"x\","_s + quote(tricky) + u")"_s), 1},
        {u"id=in."_s + encoded(u"(\"a,b\",c,"_s + quote(account.userId) + u")"_s), 1},
        {u"or="_s + encoded(u"(display_name.ilike."_s + quote(u"%"_s) + u")"_s), 1},
        {u"or="_s + encoded(u"(display_name.ilike."_s + quote(u"\\%"_s) + u")"_s), 0},
        {u"or="_s + encoded(u"(display_name.eq."_s + quote(u"x\",id.neq.\"y"_s) + u")"_s), 0},
        {u"id=eq."_s + encoded(u"x,id.neq.y"_s), 0},
        {u"or=(display_name.eq.%22Ann,+(the+%5C%22boss%5C%22)+%5C%5C+50%25_off%22)"_s, 1},
        {u"display_name=not.eq."_s + encoded(tricky), 0},
    };
    for (const Case& testCase : cases) {
        const HttpResult result = http.rest("GET", select + testCase.query, account.accessToken);
        EXPECT_EQ(result.status, 200) << testCase.query.toStdString() << " " << result.body.toStdString();
        EXPECT_EQ(result.array().size(), testCase.rows) << testCase.query.toStdString();
    }
    const HttpResult limited = http.rest("GET", select + u"limit=0"_s, account.accessToken);
    EXPECT_TRUE(limited.array().isEmpty());
}

TEST_F(RestTableTest, WritesFollowConflictResolutionAndReportErrors)
{
    const TestAccount account = http.signUp(u"writes"_s);
    const QString id = u"label-"_s + account.userId;
    const QJsonObject row{{"id", id}, {"name", "first"}, {"user_id", account.userId}};
    ASSERT_EQ(http.rest("POST", u"labels"_s, account.accessToken, jsonBytes(row)).status, 201);

    struct Case
    {
        QByteArray prefer;
        QString table;
        QByteArray body;
        int status;
        QString code;
    };
    // The cases share the row inserted above, and none may change it. Ignoring a duplicate answers
    // 201 even though nothing is written, which the read after the loop confirms: the name is
    // still first, not ignored.
    const QList<Case> cases{
        {{}, u"labels"_s, jsonBytes(row), 409, u"23505"_s},
        {"resolution=ignore-duplicates", u"labels"_s, jsonBytes(QJsonObject{{"id", id}, {"name", "ignored"}}), 201, {}},
        {{}, u"labels"_s, jsonBytes(QJsonObject{{"id", u"x"_s}, {"colour", "red"}}), 400, u"PGRST204"_s},
        {{}, u"nonexistent"_s, jsonBytes(row), 404, u"PGRST205"_s},
        {{}, u"labels"_s, jsonBytes(QJsonObject{{"name", "no id"}, {"user_id", account.userId}}), 400, u"23502"_s},
        {{}, u"labels"_s, "{not json", 400, u"PGRST102"_s},
    };
    for (const Case& testCase : cases) {
        const HttpResult result = http.rest("POST", testCase.table, account.accessToken, testCase.body, testCase.prefer);
        EXPECT_EQ(result.status, testCase.status) << testCase.body.toStdString() << " " << result.body.toStdString();
        if (!testCase.code.isEmpty()) {
            EXPECT_EQ(result.object().value("code").toString(), testCase.code) << testCase.body.toStdString();
        }
    }
    EXPECT_EQ(http.rest("GET", u"labels?select=name&id=eq."_s + id, account.accessToken).array().first().toObject().value("name"),
              u"first"_s);

    const HttpResult merged = http.rest("POST", u"labels?columns=%22id%22,%22name%22,%22color%22,%22user_id%22"_s, account.accessToken,
                                        jsonBytes(QJsonArray{QJsonObject{{"id", id}, {"name", "merged"}, {"user_id", account.userId}}}),
                                        "resolution=merge-duplicates,return=representation");
    ASSERT_EQ(merged.status, 201);
    EXPECT_EQ(merged.array().first().toObject().value("name"), u"merged"_s);
    // color is listed in columns but missing from the body, so it comes back as null. isNull is
    // false for an absent key, so the check also proves that the column is in the answer.
    EXPECT_TRUE(merged.array().first().toObject().value("color").isNull());

    const QString taskId = u"bool-"_s + account.userId;
    http.rest("POST", u"tasks"_s, account.accessToken,
              jsonBytes(QJsonObject{{"id", taskId}, {"is_completed", true}, {"priority", 3}, {"user_id", account.userId}}));
    const QJsonObject task = http.rest("GET", u"tasks?select=is_completed,priority&id=eq."_s + taskId, account.accessToken)
                                 .array().first().toObject();
    // Compared as a JSON value, so a 1 in place of true would fail; the flag has to come back as a
    // real boolean.
    EXPECT_EQ(task.value("is_completed"), QJsonValue(true));
    EXPECT_EQ(task.value("priority").toInt(), 3);
    EXPECT_EQ(http.rest("GET", u"tasks?is_completed=is.true&id=eq."_s + taskId, account.accessToken).array().size(), 1);
    EXPECT_EQ(http.rest("GET", u"tasks?nonexistent=eq.1"_s, account.accessToken).status, 400);
}

} // namespace
} // namespace korvane::test
