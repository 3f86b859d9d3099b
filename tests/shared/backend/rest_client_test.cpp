/*
 * Drives the REST client against a fake HTTP server and checks both what goes over the wire and
 * what comes back as a value or an exception. The client tests install a handler, await a call and
 * then read the last recorded request. A handler stays in force until the next one replaces it,
 * while the recorded requests go on adding up across handlers. Whether signIn has run decides
 * which bearer token the requests carry. The filter grammar is checked on its own, without a
 * server.
 */
#include "shared/backend/backend_error.h"
#include "shared/backend/backend_test_support.h"
#include "shared/backend/rest_filter.h"

#include <QJsonArray>

#include <qcoro/qcorotask.h>

namespace korvane::test {
namespace {

class RestClientTest : public BackendClientFixture
{
protected:
    // The handler ignores the request, so a token refresh would get this same answer; a test that
    // needs a refresh installs a handler that looks at the path. Status and body are captured by
    // value because the handler runs after this call has returned.
    void answerAll(int status, const QByteArray& body)
    {
        server.setHandler([=](const RecordedRequest&) { return FakeResponse::json(status, body); });
    }
};

// A top-level eq takes the rest of the parameter literally, so its commas and brackets stay bare.
// Inside a list or an or group the same characters would end the value, so there it is quoted.
TEST(RestFilterTest, ValuesAreQuotedAndEscapedAsTheGrammarReadsThem)
{
    struct Case
    {
        const char* name;
        RestFilter filter;
        const char* parameter;
        const char* value;
    };
    // Within quotes, a quote or backslash gets a backslash in front: x"y\z goes out as "x\"y\\z".
    // The raw strings use the delimiter x because the or group's value contains a bracket followed
    // by a quote, which would end a plain raw string early.
    const Case cases[] = {
        {"plain eq is read whole", RestFilter::eq(QStringLiteral("id"), QStringLiteral("a,b.(c)")), "id", "eq.a,b.(c)"},
        {"in list", RestFilter::in(QStringLiteral("id"), {QStringLiteral("a"), QStringLiteral("b,c"), QStringLiteral("x\"y\\z")}),
         "id", R"x(in.("a","b,c","x\"y\\z"))x"},
        {"or group",
         RestFilter::anyOf({RestFilter::eq(QStringLiteral("id"), QStringLiteral("a,b (c)")),
                            RestFilter::ilike(QStringLiteral("email"), QStringLiteral("\"d\""))}),
         "or", R"x((id.eq."a,b (c)",email.ilike."\"d\""))x"},
        {"nested or", RestFilter::anyOf({RestFilter::in(QStringLiteral("id"), {QStringLiteral("1")})}), "or", R"x((id.in.("1")))x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.filter.queryItem().first, QString::fromUtf8(c.parameter));
        EXPECT_EQ(c.filter.queryItem().second, QString::fromUtf8(c.value));
    }
    // Escaping for a LIKE pattern is a step apart from the quoting above: the wildcards % and _
    // and the backslash itself each get a backslash, so that they match literally.
    EXPECT_EQ(escapeLikePattern(QStringLiteral("50%_a\\b")), QStringLiteral("50\\%\\_a\\\\b"));
}

TEST_F(RestClientTest, SelectSendsColumnsFiltersAndLimitPercentEncoded)
{
    answerAll(200, R"([{"id":"1"}])");
    // Awkward on two levels: comma, quotes and brackets mean something to the filter grammar,
    // while plus, space, ampersand, equals and hash mean something in a URL. Both layers of
    // escaping have to be applied, the filter's first.
    const QString awkward = QStringLiteral("a+b c&d=e#f,\"g\"(h)");
    const QJsonArray rows = await(rest().select(
        QStringLiteral("profiles"), {QStringLiteral("id"), QStringLiteral("email")},
        {RestFilter::anyOf({RestFilter::eq(QStringLiteral("email"), awkward)})}, 1));
    ASSERT_EQ(rows.size(), 1);
    const RecordedRequest& request = server.requests().last();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path(), QStringLiteral("/rest/v1/profiles"));
    EXPECT_EQ(request.queryValue(QStringLiteral("select")), QStringLiteral("id,email"));
    EXPECT_EQ(request.queryValue(QStringLiteral("or")), QStringLiteral("(email.eq.\"a+b c&d=e#f,\\\"g\\\"(h)\")"));
    EXPECT_EQ(request.queryValue(QStringLiteral("limit")), QStringLiteral("1"));
    // The decoded value alone would not show how it travelled. A bare & would split the parameter,
    // a bare # would start the fragment, and a bare + can be read as a space.
    EXPECT_TRUE(request.rawQuery().contains("a%2Bb%20c%26d%3De%23f"));
    EXPECT_EQ(request.header("accept-profile"), "public");
    // Nobody has signed in here, so the public key stands in as the bearer token; the upsert test
    // signs in first and expects the access token instead.
    EXPECT_EQ(request.header("authorization"), "Bearer public-key");
}

TEST_F(RestClientTest, UpsertNamesEveryColumnTheConflictTargetAndTheResolution)
{
    signIn(QStringLiteral("access-1"));
    answerAll(201, {});
    // The two rows differ in their keys on purpose: the columns parameter must name the union, id,
    // title and note, although neither row has all three.
    const QJsonArray rows{QJsonObject{{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("title"), QStringLiteral("a")}},
                          QJsonObject{{QStringLiteral("id"), QStringLiteral("2")}, {QStringLiteral("note"), QStringLiteral("b")}}};
    await(rest().upsert(QStringLiteral("tasks"), rows, QStringLiteral("id")));
    const RecordedRequest& bulk = server.requests().last();
    EXPECT_EQ(bulk.method, "POST");
    EXPECT_EQ(bulk.queryValue(QStringLiteral("on_conflict")), QStringLiteral("id"));
    EXPECT_EQ(bulk.queryValue(QStringLiteral("columns")), QStringLiteral("\"id\",\"title\",\"note\""));
    EXPECT_EQ(bulk.header("prefer"), "resolution=merge-duplicates,return=minimal");
    EXPECT_EQ(bulk.header("content-profile"), "public");
    EXPECT_EQ(bulk.header("authorization"), "Bearer access-1");
    // The rows go up as they were given: a key that a row lacks is announced in columns but not
    // filled in within the body.
    EXPECT_EQ(QJsonDocument::fromJson(bulk.body).array(), rows);

    // An array of one row travels as a bare object, and the other resolution changes the first
    // half of the Prefer header while return=minimal stays.
    await(rest().upsert(QStringLiteral("profiles"), QJsonArray{rows[0]}, QStringLiteral("id"),
                                 ConflictResolution::IgnoreDuplicates));
    const RecordedRequest& single = server.requests().last();
    EXPECT_EQ(single.header("prefer"), "resolution=ignore-duplicates,return=minimal");
    EXPECT_TRUE(QJsonDocument::fromJson(single.body).isObject());
}

// Without a filter, an update or delete would apply to the whole table, so the client refuses an
// empty filter list with invalid_argument.
TEST_F(RestClientTest, UpdateAndDeleteNeedAFilter)
{
    answerAll(204, {});
    await(rest().update(QStringLiteral("tasks"), QJsonObject{{QStringLiteral("title"), QStringLiteral("x")}},
                                 {RestFilter::eq(QStringLiteral("id"), QStringLiteral("t1"))}));
    EXPECT_EQ(server.requests().last().method, "PATCH");
    EXPECT_EQ(server.requests().last().rawQuery(), "id=eq.t1");
    await(rest().remove(QStringLiteral("tasks"), {RestFilter::in(QStringLiteral("id"), {QStringLiteral("a"), QStringLiteral("b")})}));
    EXPECT_EQ(server.requests().last().method, "DELETE");
    EXPECT_EQ(server.requests().last().queryValue(QStringLiteral("id")), QStringLiteral("in.(\"a\",\"b\")"));

    // Counted before the refused calls, so that an unchanged count proves they threw before
    // anything was sent.
    const int sent = server.requests().size();
    EXPECT_THROW(await(rest().remove(QStringLiteral("tasks"), {})), std::invalid_argument);
    EXPECT_THROW(await(rest().update(QStringLiteral("tasks"), {}, {})), std::invalid_argument);
    EXPECT_EQ(server.requests().size(), sent);
}

TEST_F(RestClientTest, RemoteProcedureAnswersAndRefusals)
{
    struct Case
    {
        const char* name;
        int status;
        QByteArray body;
        QJsonValue result;
    };
    // The three shapes a procedure can answer with. QJsonDocument holds only an object or an array
    // at its top level, so the bare string is a case of its own, and an empty 204 must come back
    // as null, not as a failure.
    const Case cases[] = {
        {"object", 200, R"({"status":"applied","revision":4})",
         QJsonObject{{QStringLiteral("status"), QStringLiteral("applied")}, {QStringLiteral("revision"), 4}}},
        {"scalar text", 200, R"("ABC123")", QStringLiteral("ABC123")},
        {"void", 204, {}, QJsonValue(QJsonValue::Null)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerAll(c.status, c.body);
        EXPECT_EQ(await(rest().rpc(QStringLiteral("apply_task_patch"), {{QStringLiteral("p_task_id"), QStringLiteral("t")}})),
                  c.result);
        EXPECT_EQ(server.requests().last().path(), QStringLiteral("/rest/v1/rpc/apply_task_patch"));
    }

    // Message and code are taken from the JSON body, the status from the HTTP answer. Kind::Api
    // marks a refusal the server put into words, as opposed to a request that got no answer.
    answerAll(400, R"({"code":"P0001","details":null,"hint":null,"message":"not_project_admin"})");
    try {
        await(rest().rpc(QStringLiteral("revoke_project_invite_link")));
        // Without this, a call that returned normally would skip the catch block and the test
        // would pass.
        FAIL() << "the refusal was not reported";
    } catch (const BackendError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("not_project_admin"));
        EXPECT_EQ(error.code(), QStringLiteral("P0001"));
        EXPECT_EQ(error.status(), 400);
        EXPECT_EQ(error.kind(), BackendError::Kind::Api);
    }
}

TEST_F(RestClientTest, RefusedTokenIsRefreshedOnceAndTheRequestSentAgain)
{
    signIn(QStringLiteral("access-1"));
    int tableCalls = 0;
    // The table's answer depends on the token: the repeat succeeds only if it carries the
    // refreshed one. Calls to the token path return before the counter, so tableCalls counts table
    // requests alone.
    server.setHandler([&](const RecordedRequest& request) {
        if (request.path() == QStringLiteral("/auth/v1/token"))
            return FakeResponse::json(200, sessionJson(QStringLiteral("access-2"), QStringLiteral("refresh-2"), now + 3600));
        ++tableCalls;
        if (request.header("authorization") == "Bearer access-1")
            return FakeResponse::json(401, R"({"code":"PGRST301","message":"JWT expired"})");
        return FakeResponse::json(200, "[]");
    });
    await(rest().select(QStringLiteral("tasks"), {QStringLiteral("id")}));
    EXPECT_EQ(tableCalls, 2);
    EXPECT_EQ(auth().currentSession()->accessToken, QStringLiteral("access-2"));

    // A second refusal after the refresh is reported, not retried forever.
    server.setHandler([&](const RecordedRequest& request) {
        // The refresh itself succeeds here and yet the table still refuses, so only the client's
        // own limit of one repeat can end the exchange.
        if (request.path() == QStringLiteral("/auth/v1/token"))
            return FakeResponse::json(200, sessionJson(QStringLiteral("access-3"), QStringLiteral("refresh-3"), now + 3600));
        return FakeResponse::json(401, R"({"code":"PGRST301","message":"JWT expired"})");
    });
    EXPECT_THROW(await(rest().select(QStringLiteral("tasks"), {QStringLiteral("id")})), BackendError);
    // Both selects count, as the record outlives the change of handler: two requests from the
    // first (refused, then accepted) and two from the second (refused twice).
    EXPECT_EQ(server.countRequests(QStringLiteral("/rest/v1/tasks")), 4);
}

TEST_F(RestClientTest, OfflineSaysNetwork)
{
    answerAll(200, "[]");
    server.setHandler([](const RecordedRequest&) { return std::optional(FakeHttpServer::dropConnection()); });
    try {
        await(rest().rpc(QStringLiteral("join_project_by_code")));
        FAIL() << "no failure";
    } catch (const BackendError& error) {
        // With no HTTP answer there is no status to go by, so the kind is what tells a caller this
        // apart from a refusal, and isTransient says that trying later may help.
        EXPECT_EQ(error.kind(), BackendError::Kind::Network);
        EXPECT_TRUE(error.isTransient());
        EXPECT_TRUE(error.text().contains(QStringLiteral("network")));
    }
}

} // namespace
} // namespace korvane::test
