/*
 * Checks that a test can order failures from the backend by posting rules to a control path, and
 * that those rules then hit the intended request or stream. A rule selects requests by path and
 * says what goes wrong: a status, a closed connection, silence, or a stream cut after some lines.
 * The tests send ordinary requests around the faulty one, so that they also show the backend
 * working normally before and after it. A last test starts the backend without the switch and
 * expects the control path to be absent.
 */
#include "backend_http.h"
#include "support/local_backend_process.h"
#include "sync_stream_reader.h"

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class FaultPlanTest : public ::testing::Test
{
protected:
    HttpResult setRules(const QJsonArray& rules)
    {
        return http.send("POST", u"/__dev/faults"_s, QJsonDocument(QJsonObject{{"rules", rules}}).toJson());
    }

    // Declared before http, which is built from it. The fixture is made anew for each test, so
    // rules and their counters do not carry over.
    LocalBackendProcess backend{{u"--enable-faults"_s}};
    BackendHttp http{backend};
};

TEST_F(FaultPlanTest, TheNthMatchingRequestFailsAsAsked)
{
    ASSERT_TRUE(backend.isRunning());
    const TestAccount account = http.signUp(u"faults"_s);
    struct Case
    {
        QJsonObject rule;
        int status; // 0: no HTTP answer
    };
    const QList<Case> cases{
        {{{"path", "/rest/v1/"}, {"nth", 2}, {"kind", "status"}, {"status", 503}}, 503},
        {{{"path", "/rest/v1/"}, {"nth", 2}, {"kind", "status"}, {"status", 401}}, 401},
        {{{"path", "/rest/v1/"}, {"nth", 2}, {"kind", "status"}, {"status", 429}}, 429},
        {{{"path", "/rest/v1/"}, {"nth", 2}, {"kind", "close"}}, 0},
        {{{"path", "/rest/v1/"}, {"nth", 2}, {"kind", "timeout"}}, 0},
    };
    // Bounds the wait in the "timeout" case, where no answer comes and the status is expected to
    // be 0.
    http.setTimeout(1000);
    for (const Case& testCase : cases) {
        ASSERT_EQ(setRules(QJsonArray{testCase.rule}).status, 200);
        EXPECT_EQ(http.rest("GET", u"tasks"_s, account.accessToken).status, 200);
        EXPECT_EQ(http.rest("GET", u"tasks"_s, account.accessToken).status, testCase.status);
        EXPECT_EQ(http.rest("GET", u"tasks"_s, account.accessToken).status, 200) << "only the n-th request fails";
    }
    const QJsonArray described = http.send("GET", u"/__dev/faults"_s).object().value("rules").toArray();
    // The rule read back is the last one set. Three requests went out under it, so a count of 4
    // would mean that the failed one had been repeated.
    EXPECT_EQ(described.first().toObject().value("seen").toInt(), 3) << "a failed request is not sent twice";
    EXPECT_EQ(setRules(QJsonArray{QJsonObject{{"kind", "explode"}}}).status, 400);
}

TEST_F(FaultPlanTest, StreamIsCutAfterTheGivenNumberOfLines)
{
    ASSERT_TRUE(backend.isRunning());
    const TestAccount account = http.signUp(u"cut"_s);
    setRules(QJsonArray{QJsonObject{{"path", "/sync/stream"}, {"kind", "cut"}, {"after_lines", 2}}});
    SyncStreamReader stream(backend, account.accessToken, QJsonObject{{"buckets", QJsonArray{}}, {"client_id", "c"}});
    ASSERT_TRUE(stream.waitForEnd());
    EXPECT_EQ(stream.lines().size(), 2);
    // The same request again gets through to a completion, so the rule cuts one stream and not the
    // later ones.
    SyncStreamReader next(backend, account.accessToken, QJsonObject{{"buckets", QJsonArray{}}, {"client_id", "c"}});
    EXPECT_TRUE(next.waitForCompletions(1));
}

TEST(FaultPlanOffTest, FaultRulesNeedTheCommandLineSwitch)
{
    LocalBackendProcess backend;
    ASSERT_TRUE(backend.isRunning());
    BackendHttp http(backend);
    EXPECT_EQ(http.send("POST", u"/__dev/faults"_s, "{\"rules\":[]}").status, 404);
}

} // namespace
} // namespace korvane::test
