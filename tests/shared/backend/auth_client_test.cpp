/*
 * Drives the auth client through its public calls against a scripted local HTTP server, then
 * checks both ends: the requests the server recorded, and the session, events and stored secrets
 * the client is left with. A typical case signs in through the fixture, swaps the server's handler
 * for the answer under test, awaits a call and reads the state. The client takes the time from the
 * fixture's `now`, so expiry is reached by adding seconds instead of waiting. Listeners get their
 * events in a later turn of the event loop, which is why cases pump it before they look at a
 * collected list. The configuration and lifetime cases at the end do without the fixture.
 */
#include "shared/backend/auth_event_stream.h"
#include "shared/backend/backend_error.h"
#include "support/backend_failure.h"
#include "shared/backend/pkce.h"
#include "shared/backend/backend_test_support.h"

#include <QCoreApplication>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

namespace korvane::test {
namespace {

class AuthClientTest : public BackendClientFixture
{
protected:
    // Collects every event delivered to one listener.
    std::unique_ptr<AuthEventSubscription> listen(QList<AuthEvent>& events)
    {
        // The callback keeps a reference to the caller's list, so declare the list before the
        // subscription: locals are destroyed in reverse order, and the subscription then goes
        // first. Delivery lasts only as long as the returned pointer is held.
        return auth().events().subscribe([&events](const AuthEvent& event) { events.append(event); });
    }
};

TEST_F(AuthClientTest, FailureTextCarriesMessageStatusAndCodeForEveryBodyShape)
{
    struct Case
    {
        const char* name;
        int status;
        QByteArray body;
        const char* message;
        const char* code;
        // A fragment to search for in text(), which words the code with spaces ("weak_password"
        // shows up as "weak password") or names the status.
        const char* textPart;
        BackendError::Kind kind;
    };
    // The first three bodies carry a code and a message under different keys: code and message,
    // error_code and msg, error and error_description. In the second one `code` is the number 400,
    // so the name has to come from error_code. With no usable message the text falls back to
    // "request failed" and the code is empty. A 429 is still an Api error, while 503 and 522 are
    // Retryable.
    const Case cases[] = {
        {"versioned", 422, R"({"code":"weak_password","message":"Password should be at least 8 characters."})",
         "Password should be at least 8 characters.", "weak_password", "weak password", BackendError::Kind::Api},
        {"unversioned", 400, R"({"code":400,"error_code":"invalid_credentials","msg":"Invalid login credentials"})",
         "Invalid login credentials", "invalid_credentials", "status 400", BackendError::Kind::Api},
        {"legacy", 400, R"({"error":"invalid_grant","error_description":"Invalid login credentials"})",
         "Invalid login credentials", "invalid_grant", "invalid grant", BackendError::Kind::Api},
        {"rate limit", 429, R"({"code":"over_email_send_rate_limit","message":"Wait"})", "Wait",
         "over_email_send_rate_limit", "429", BackendError::Kind::Api},
        {"unreadable 503", 503, "<html>", "request failed", "", "status 503", BackendError::Kind::Retryable},
        {"522", 522, "{}", "request failed", "", "status 522", BackendError::Kind::Retryable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setHandler([&](const RecordedRequest&) { return FakeResponse::json(c.status, c.body); });
        const BackendError error = failureOf(auth().signInWithPassword(QStringLiteral("a@b.c"), QStringLiteral("x")));
        EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(error.status(), c.status);
        EXPECT_EQ(error.code(), QString::fromUtf8(c.code));
        EXPECT_TRUE(error.text().contains(QString::fromUtf8(c.textPart))) << error.text().toStdString();
        EXPECT_EQ(error.kind(), c.kind);
    }
}

TEST_F(AuthClientTest, NoAnswerIsANetworkFailureWithoutTheTransportsWords)
{
    struct Case
    {
        const char* name;
        // The optional separates two kinds of silence: dropConnection() ends the exchange from the
        // server's side, while nullopt leaves the request open until the client's own 400 ms
        // limit, set by the fixture, gives up on it.
        std::function<std::optional<FakeResponse>(const RecordedRequest&)> handler;
    };
    const Case cases[] = {
        {"dropped", [](const RecordedRequest&) { return std::optional(FakeHttpServer::dropConnection()); }},
        {"hangs past the deadline", [](const RecordedRequest&) { return std::optional<FakeResponse>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setHandler(c.handler);
        const BackendError error = failureOf(auth().signInWithPassword(QStringLiteral("a@b.c"), QStringLiteral("x")));
        EXPECT_EQ(error.kind(), BackendError::Kind::Network);
        EXPECT_TRUE(error.text().contains(QStringLiteral("network")));
        // The app's wording tables choose a message from this text, so a phrase of the transport's
        // own could select an unrelated row.
        EXPECT_FALSE(error.text().contains(QStringLiteral("not found")));
    }

    // A third way to get no answer: port 1 on loopback normally has no listener, so the connection
    // is refused at once. This client also runs without a secret store.
    BackendConfig unreachable = client->config();
    unreachable.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:1"));
    BackendClient offline(unreachable, nullptr);
    const BackendError error =
        failureOf(offline.auth().signInWithPassword(QStringLiteral("a@b.c"), QStringLiteral("x")));
    EXPECT_EQ(error.kind(), BackendError::Kind::Network);
}

TEST_F(AuthClientTest, SignedOutCallsCarryThePublicKeyAndUserCallsTheAccessToken)
{
    signIn(QStringLiteral("access-1"));
    // This refers into the server's own record of requests, so its checks are finished before
    // fetchUser adds another entry.
    const RecordedRequest& signInRequest = server.requests().last();
    EXPECT_EQ(signInRequest.path(), QStringLiteral("/auth/v1/token"));
    EXPECT_EQ(signInRequest.queryValue(QStringLiteral("grant_type")), QStringLiteral("password"));
    EXPECT_EQ(signInRequest.header("apikey"), "public-key");
    // With no session there is no access token, so the public key fills both headers. After
    // sign-in only the bearer value changes and apikey stays as it was.
    EXPECT_EQ(signInRequest.header("authorization"), "Bearer public-key");
    EXPECT_EQ(signInRequest.header("x-supabase-api-version"), "2024-01-01");

    // signIn leaves the server with an empty handler, so a test has to set one before its next
    // call.
    server.setHandler([](const RecordedRequest&) { return FakeResponse::json(200, R"({"id":"user-1"})"); });
    await(auth().fetchUser());
    EXPECT_EQ(server.requests().last().header("authorization"), "Bearer access-1");
    EXPECT_EQ(server.requests().last().header("apikey"), "public-key");
}

TEST_F(AuthClientTest, SignUpSendsTheConfirmLinkAsQueryAndTheChallenge)
{
    server.setHandler([](const RecordedRequest&) { return FakeResponse::json(200, R"({"id":"u","identities":[]})"); });
    const SessionOrUser result = await(
        auth().signUp(QStringLiteral("a@b.c"), QStringLiteral("password1"), QStringLiteral("korvane://auth/confirm")));
    const RecordedRequest& request = server.requests().last();
    // The raw query is compared so that the percent-encoding is checked too: ':' has to arrive as
    // %3A and '/' as %2F.
    EXPECT_EQ(request.rawQuery(), "redirect_to=korvane%3A%2F%2Fauth%2Fconfirm");
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    EXPECT_EQ(body.value(QStringLiteral("code_challenge_method")).toString(), QStringLiteral("s256"));
    EXPECT_FALSE(body.value(QStringLiteral("code_challenge")).toString().isEmpty());
    // An identity list can be absent, empty or filled, and the three mean different things:
    // sign-up takes a present but empty list as an address that is already registered. The ASSERT
    // also guards the dereference below it.
    ASSERT_TRUE(result.user && result.user->identities);
    EXPECT_TRUE(result.user->identities->isEmpty());
    EXPECT_FALSE(result.session);
    EXPECT_FALSE(auth().currentSession());
}

TEST_F(AuthClientTest, MailedLinkCodeIsExchangedWithTheVerifierOfItsChallenge)
{
    // One handler serves both steps of the flow: the recover request gets an empty object, and
    // whatever follows gets a session.
    server.setHandler([this](const RecordedRequest& request) {
        if (request.path() == QStringLiteral("/auth/v1/recover"))
            return FakeResponse::json(200, "{}");
        return FakeResponse::json(200, sessionJson(QStringLiteral("access-1"), QStringLiteral("refresh-1"), now + 3600));
    });
    await(auth().resetPasswordForEmail(QStringLiteral("a@b.c"), QStringLiteral("korvane://auth/reset")));
    const QJsonObject recover = QJsonDocument::fromJson(server.requests().last().body).object();
    EXPECT_EQ(server.requests().last().queryValue(QStringLiteral("redirect_to")), QStringLiteral("korvane://auth/reset"));

    await(auth().exchangeCodeForSession(QStringLiteral("auth-code-1")));
    const RecordedRequest& exchange = server.requests().last();
    EXPECT_EQ(exchange.queryValue(QStringLiteral("grant_type")), QStringLiteral("pkce"));
    const QJsonObject body = QJsonDocument::fromJson(exchange.body).object();
    EXPECT_EQ(body.value(QStringLiteral("auth_code")).toString(), QStringLiteral("auth-code-1"));
    // The test never sees the verifier before it is sent, so it checks from the other side: the
    // digest of the verifier in the exchange must equal the challenge that went out earlier with
    // the recover request.
    EXPECT_EQ(codeChallengeFor(body.value(QStringLiteral("code_verifier")).toString()),
              recover.value(QStringLiteral("code_challenge")).toString());
    // Nothing in the token answer says that this was a recovery, so the client must have
    // remembered which call started the flow.
    EXPECT_EQ(auth().events().latest()->kind, AuthEventKind::PasswordRecovery);
    // The verifier is stored beside the session under the same key plus a suffix, and it must be
    // gone after use. The handler would answer another exchange with 200, so the failure expected
    // next is raised by the client itself.
    EXPECT_FALSE(secrets.entries().contains(client->config().sessionStorageKey() + QStringLiteral("-code-verifier")));

    // Used once: a second link has no verifier left.
    EXPECT_EQ(failureOf(auth().exchangeCodeForSession(QStringLiteral("auth-code-2"))).kind(), BackendError::Kind::Client);
}

TEST_F(AuthClientTest, CodeChallengeIsTheBase64UrlDigestOfTheVerifier)
{
    // This pair is the worked example of the PKCE standard, so it pins the digest and the unpadded
    // base64url form independently of our own generator.
    EXPECT_EQ(codeChallengeFor(QStringLiteral("dBjftJeZ4CVP-mJ92K9dS6b2E-MwP3OaXi1PVvVXwW8")),
              QStringLiteral("RpqqAc0yFEAiDfUd6qg2SD9q7GYzfr4i33bwRcpWcNw"));
    const QString verifier = generateCodeVerifier();
    // PKCE sets 43 characters as the shortest verifier. The character check below is narrower than
    // the standard, which would also allow '.' and '~'.
    EXPECT_GE(verifier.size(), 43);
    EXPECT_NE(verifier, generateCodeVerifier());
    for (const QChar c : verifier)
        EXPECT_TRUE(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'));
}

TEST_F(AuthClientTest, ConcurrentRefreshesShareOneRequest)
{
    signIn();
    server.setHandler([this](const RecordedRequest&) {
        return FakeResponse::json(200, sessionJson(QStringLiteral("access-2"), QStringLiteral("refresh-2"), now + 3600));
    });
    // QCoro tasks run at once up to their first suspension, so the second call starts while the
    // first refresh is still in flight and has to join it. Two requests would spend refresh-1
    // twice, and a server may refuse the second as already used.
    auto first = auth().refreshSession();
    auto second = auth().refreshSession();
    EXPECT_EQ(await(std::move(first)).accessToken, QStringLiteral("access-2"));
    EXPECT_EQ(await(std::move(second)).accessToken, QStringLiteral("access-2"));
    EXPECT_EQ(server.countRequests(QStringLiteral("/auth/v1/token")), 2); // the sign-in and one refresh
    EXPECT_EQ(QJsonDocument::fromJson(server.requests().last().body).object().value(QStringLiteral("refresh_token")),
              QStringLiteral("refresh-1"));
}

TEST_F(AuthClientTest, RefusedRefreshEndsTheSessionButNoAnswerKeepsIt)
{
    struct Case
    {
        const char* name;
        int status;
        QByteArray body;
        bool sessionKept;
    };
    // Only a refusal of the refresh token itself ends the session. Server trouble, a rate limit, a
    // time-out or silence say nothing about the token, so the user stays signed in. The error kind
    // alone cannot decide this, since a 429 is an Api error just as a 400 is.
    const Case cases[] = {
        {"refresh token not found", 400, R"({"code":"refresh_token_not_found","message":"Invalid Refresh Token"})", false},
        {"already used", 400, R"({"code":"refresh_token_already_used","message":"Invalid Refresh Token"})", false},
        {"server trouble", 503, "{}", true},
        {"rate limited", 429, R"({"code":"over_request_rate_limit","message":"Request rate limit reached"})", true},
        {"request time-out", 408, "{}", true},
        {"no answer", -1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round signs in anew, because the round before may have ended the session.
        signIn();
        QList<AuthEvent> events;
        auto subscription = listen(events);
        server.setHandler([&](const RecordedRequest&) { return FakeResponse{c.status, c.body, {}}; });
        failureOf(auth().refreshSession());
        QCoreApplication::processEvents();
        EXPECT_EQ(auth().currentSession().has_value(), c.sessionKept);
        // A new listener is first given the latest event, so the list holds the replayed SignedIn
        // even when the refresh publishes nothing. A kept session must add no event after it.
        EXPECT_EQ(events.last().kind, c.sessionKept ? AuthEventKind::SignedIn : AuthEventKind::SignedOut);
    }
}

TEST_F(AuthClientTest, AccessTokenIsRefreshedAheadOfExpiry)
{
    signIn(QStringLiteral("access-1"), 3600);
    // The handler reads `now` when the request arrives, so the refreshed session expires 3600 s
    // after the moved clock, not after the start of the test.
    server.setHandler([this](const RecordedRequest&) {
        return FakeResponse::json(200, sessionJson(QStringLiteral("access-2"), QStringLiteral("refresh-2"), now + 3600));
    });
    EXPECT_EQ(await(auth().accessToken()), QStringLiteral("access-1"));
    now += 3600 - 60; // inside the 90 s margin
    EXPECT_EQ(await(auth().accessToken()), QStringLiteral("access-2"));
    // The sign-in plus one refresh: with 3600 s left, the first accessToken() call was answered
    // without a request.
    EXPECT_EQ(server.countRequests(QStringLiteral("/auth/v1/token")), 2);
}

TEST_F(AuthClientTest, UserCallWithARejectedTokenRefreshesOnceAndRetries)
{
    signIn(QStringLiteral("access-1"));
    // The expected path is a user call with access-1 refused as bad_jwt, a refresh that yields
    // access-2, and the same call again with the new token. That makes two requests to the user
    // address.
    server.setHandler([this](const RecordedRequest& request) {
        if (request.path() == QStringLiteral("/auth/v1/token"))
            return FakeResponse::json(200, sessionJson(QStringLiteral("access-2"), QStringLiteral("refresh-2"), now + 3600));
        if (request.header("authorization") == "Bearer access-1")
            return FakeResponse::json(403, R"({"code":"bad_jwt","message":"invalid JWT"})");
        return FakeResponse::json(200, R"({"id":"user-1","email":"new@example.com"})");
    });
    const BackendUser user = await(auth().updatePassword(QStringLiteral("new password")));
    EXPECT_EQ(user.email, QStringLiteral("new@example.com"));
    EXPECT_EQ(server.countRequests(QStringLiteral("/auth/v1/user")), 2);
    // The user in the answer must also replace the one inside the current session, or the app
    // would go on showing the old address.
    EXPECT_EQ(auth().currentSession()->user.email, QStringLiteral("new@example.com"));
    EXPECT_EQ(auth().events().latest()->kind, AuthEventKind::UserUpdated);

    // Now every request is refused, the refresh included, so the call has to end with an error
    // instead of going round again.
    server.setHandler([](const RecordedRequest&) { return FakeResponse::json(403, R"({"code":"bad_jwt","message":"invalid JWT"})"); });
    EXPECT_EQ(failureOf(auth().fetchUser()).code(), QStringLiteral("bad_jwt"));
}

TEST_F(AuthClientTest, TheTickRefreshesNearExpiryAndRetriesAfterServerTrouble)
{
    signIn(QStringLiteral("access-1"), 3600);
    int refreshes = 0;
    server.setHandler([&](const RecordedRequest&) {
        ++refreshes;
        if (refreshes == 1)
            return FakeResponse::json(503, "{}");
        return FakeResponse::json(200, sessionJson(QStringLiteral("access-2"), QStringLiteral("refresh-2"), now + 3600));
    });
    auth().refreshIfExpiring();
    // refreshIfExpiring() is not awaited, so a request sent by mistake needs a moment to reach the
    // server before the count means anything.
    QTest::qWait(50);
    EXPECT_EQ(refreshes, 0); // an hour left: nothing to do

    now += 3600 - 30;
    auth().refreshIfExpiring();
    QTRY_COMPARE(refreshes, 1);
    EXPECT_TRUE(auth().currentSession()); // kept through the server's trouble
    // Nobody calls refreshIfExpiring() again here: the second request has to come from the
    // client's own retry.
    QTRY_COMPARE_WITH_TIMEOUT(refreshes, 2, 3000); // retried after the back-off
    // The counter rises when the server handles the request, before the client has taken in the
    // answer, so the token is polled for as well.
    QTRY_COMPARE(auth().currentSession()->accessToken, QStringLiteral("access-2"));
}

TEST_F(AuthClientTest, EventStreamReplaysTheLatestEventToANewListenerThenDeliversInOrder)
{
    signIn();
    QList<AuthEvent> events;
    auto subscription = listen(events);
    EXPECT_TRUE(events.isEmpty()); // delivered in a later turn
    QCoreApplication::processEvents();
    // A late listener receives one event, the latest, and not the history before it.
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].kind, AuthEventKind::SignedIn);

    server.setHandler([](const RecordedRequest&) { return FakeResponse::json(204, {}); });
    await(auth().signOut(SignOutScope::Local));
    QCoreApplication::processEvents();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[1].kind, AuthEventKind::SignedOut);
    EXPECT_FALSE(events[1].session);

    // Once the subscription is gone, the next sign-in must leave the list at two.
    subscription.reset();
    signIn();
    QCoreApplication::processEvents();
    EXPECT_EQ(events.size(), 2);
}

TEST_F(AuthClientTest, SignOutDropsTheSessionFirstAndIgnoresAnAlreadyInvalidSession)
{
    struct Case
    {
        int status;
        bool fails;
    };
    // 401, 403 and 404 mean the server no longer accepts or knows this session, which is what
    // signing out wanted, so they count as success. A 500 is reported to the caller.
    for (const Case c : {Case{204, false}, Case{401, false}, Case{403, false}, Case{404, false}, Case{500, true}}) {
        SCOPED_TRACE(c.status);
        signIn();
        server.setHandler([&](const RecordedRequest&) { return FakeResponse::json(c.status, "{}"); });
        bool failed = false;
        try {
            await(auth().signOut(SignOutScope::Global));
        } catch (const BackendError&) {
            failed = true;
        }
        EXPECT_EQ(failed, c.fails);
        // Holds for the 500 as well: a failed request must not leave the user signed in locally.
        EXPECT_FALSE(auth().currentSession());
        EXPECT_EQ(server.requests().last().queryValue(QStringLiteral("scope")), QStringLiteral("global"));
    }
}

TEST_F(AuthClientTest, SessionIsKeptInTheSecretStoreAndRestoredAtStart)
{
    signIn(QStringLiteral("access-1"));
    QCoreApplication::processEvents();
    const QString key = client->config().sessionStorageKey();
    EXPECT_EQ(key, QStringLiteral("sb-127-auth-token"));
    ASSERT_TRUE(secrets.entries().contains(key));

    BackendClient restarted(client->config(), &secrets);
    // Set before initialize(), so that the stored expiry is judged by the test's time and not by
    // the machine's.
    restarted.auth().setClock([this] { return now; });
    await(restarted.auth().initialize());
    ASSERT_TRUE(restarted.auth().currentSession());
    EXPECT_EQ(restarted.auth().currentSession()->accessToken, QStringLiteral("access-1"));
    // A restored session is announced as InitialSession, which lets listeners tell a restart from
    // a fresh SignedIn.
    EXPECT_EQ(restarted.auth().events().latest()->kind, AuthEventKind::InitialSession);

    server.setHandler([](const RecordedRequest&) { return FakeResponse::json(204, {}); });
    await(auth().signOut(SignOutScope::Local));
    QCoreApplication::processEvents();
    EXPECT_FALSE(secrets.entries().contains(key));
}

// A code flow started while signed in (a reset link asked for and never followed)
// leaves nothing in the credential store once the user signs out.
TEST_F(AuthClientTest, SignOutLeavesNoCodeVerifierInTheStore)
{
    signIn(QStringLiteral("access-1"));
    server.setHandler([](const RecordedRequest&) { return FakeResponse::json(200, "{}"); });
    await(auth().resetPasswordForEmail(QStringLiteral("a@b.c"), QStringLiteral("korvane://auth/reset")));
    const QString verifierKey = client->config().sessionStorageKey() + QStringLiteral("-code-verifier");
    // Shows that the verifier really was stored; without this the empty store at the end would
    // prove nothing.
    ASSERT_TRUE(secrets.entries().contains(verifierKey));

    server.setHandler([](const RecordedRequest&) { return FakeResponse::json(204, {}); });
    await(auth().signOut(SignOutScope::Local));
    QCoreApplication::processEvents();
    EXPECT_TRUE(secrets.entries().isEmpty()) << secrets.entries().keys().join(QStringLiteral(", ")).toStdString();
    // Nor is it kept in memory for a link that arrives later.
    EXPECT_EQ(failureOf(auth().exchangeCodeForSession(QStringLiteral("auth-code-1"))).kind(), BackendError::Kind::Client);
}

TEST_F(AuthClientTest, AClientWithoutAutomaticRefreshNeverSpendsABorrowedSession)
{
    // A session about to expire, as a second window finds it in the store.
    signIn(QStringLiteral("access-1"), 3600);
    QCoreApplication::processEvents();
    now += 3600 - 30;
    int requests = 0;
    server.setHandler([&](const RecordedRequest&) {
        ++requests;
        return FakeResponse::json(200, sessionJson(QStringLiteral("access-2"), QStringLiteral("refresh-2"), now + 3600));
    });

    // The copy keeps the address, and with it the storage key, so the borrower finds the session
    // the first client wrote.
    BackendConfig config = client->config();
    config.autoRefreshToken = false;
    BackendClient borrower(config, &secrets);
    borrower.auth().setClock([this] { return now; });
    await(borrower.auth().initialize());
    // With 30 s left, a client with automatic refresh would send a request here, as the tick test
    // shows. Spending refresh-1 from this client would leave the session's owner holding a used
    // token.
    borrower.auth().refreshIfExpiring();
    QTest::qWait(50);
    EXPECT_EQ(requests, 0);
    ASSERT_TRUE(borrower.auth().currentSession());
    EXPECT_EQ(borrower.auth().currentSession()->accessToken, QStringLiteral("access-1"));
}

// Each write of the session says whether the store took it, so the app can tell
// the person that a restart will not find this sign-in.
TEST_F(AuthClientTest, WithoutACredentialStoreTheSessionStaysInMemoryAndSaysItWasNotStored)
{
    QSignalSpy stored(&auth(), &AuthClient::sessionStored);
    secrets.setAvailable(false);
    signIn();
    QCoreApplication::processEvents();
    EXPECT_TRUE(auth().currentSession());
    ASSERT_EQ(stored.count(), 1);
    // takeFirst() removes the signal from the spy, so the count after the second sign-in is 1
    // again and not 2.
    EXPECT_FALSE(stored.takeFirst().at(0).toBool());
    secrets.setAvailable(true);
    EXPECT_TRUE(secrets.entries().isEmpty());

    // The store answers again: the next session is kept and says so.
    signIn(QStringLiteral("access-2"));
    QCoreApplication::processEvents();
    ASSERT_EQ(stored.count(), 1);
    EXPECT_TRUE(stored.takeFirst().at(0).toBool());
}

TEST(BackendConfigTest, PlainHttpOnlyForLoopbackHosts)
{
    struct Case
    {
        const char* address;
        bool accepted;
    };
    const Case cases[] = {
        {"https://abc.supabase.co", true},   {"http://127.0.0.1:54321/", true}, {"http://localhost:8080", true},
        {"http://[::1]:9000", true},         {"http://example.com", false},     {"http://10.0.0.5:54321", false},
        {"ftp://127.0.0.1", false},          {"not a url", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        if (c.accepted)
            EXPECT_NO_THROW(BackendConfig::checkedBaseUrl(QString::fromUtf8(c.address)));
        else
            EXPECT_THROW(BackendConfig::checkedBaseUrl(QString::fromUtf8(c.address)), std::invalid_argument);
    }
    // The trailing slash is dropped so that paths such as /auth/v1/token can be appended without
    // doubling it.
    EXPECT_EQ(BackendConfig::checkedBaseUrl(QStringLiteral("http://127.0.0.1:54321/")).toString(),
              QStringLiteral("http://127.0.0.1:54321"));
}

TEST(BackendConfigTest, EnvironmentOverridesTheBuildSettings)
{
    qputenv("KORVANE_BACKEND_URL", "http://127.0.0.1:6000");
    qputenv("KORVANE_BACKEND_KEY", "other-key");
    const BackendConfig config = BackendConfig::fromBuildAndEnvironment();
    // The environment belongs to the whole process, so both variables are removed before the
    // checks and cannot reach later tests.
    qunsetenv("KORVANE_BACKEND_URL");
    qunsetenv("KORVANE_BACKEND_KEY");
    EXPECT_EQ(config.baseUrl.port(), 6000);
    EXPECT_EQ(config.publicKey, QStringLiteral("other-key"));
}

// A store whose reads answer only once the test releases them, as a keychain that
// asks the desktop's secret service does.
class HeldSecretStore : public SecretStore
{
public:
    // The key is taken by value and so lives in the coroutine's frame across the suspension, where
    // a reference could outlast the caller's string.
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // A future, not a QTimer's timeout: that signal's private argument reaches a
        // queued coroutine connection as a null reference.
        co_await release.future();
        answered = true;
        co_return key.isEmpty() ? std::nullopt : std::optional<QString>(QStringLiteral("{}"));
    }
    QCoro::Task<> write(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }

    QPromise<void> release;
    // Set after the suspension, so true proves that the read was resumed. The store must therefore
    // outlive every read still waiting on it.
    bool answered = false;
};

// The client goes while the stored session is still being read (an account switch
// or the app closing): the read's answer must not touch it.
TEST(AuthClientLifetimeTest, AClientGoneWhileItsSessionIsReadIsLeftAlone)
{
    FakeHttpServer server;
    HeldSecretStore store;
    auto client = std::make_unique<BackendClient>(testBackendConfig(server.baseUrl(), std::chrono::milliseconds(400)),
                                                  &store);
    // The returned task is dropped on purpose: the coroutine keeps running without it and waits in
    // the store's read while the client is destroyed.
    client->auth().initialize();
    client.reset();
    store.release.start();
    store.release.finish();
    // The 20 s is an upper limit, not a delay. The check sees the store's side only; a
    // continuation that touched the destroyed client would show as a crash or a sanitizer report.
    EXPECT_TRUE(QTest::qWaitFor([&store] { return store.answered; }, 20'000)) << "the read never finished";
}

} // namespace
} // namespace korvane::test
