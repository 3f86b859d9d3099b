/*
 * Exercises the backend's account endpoints over HTTP: sign-up, mailed codes and links, password
 * sign-in, token refresh, sign-out and recovery. Mail is read from the backend's development
 * mailbox, which lets a test pick up a code and send it back as a user would. One backend process
 * serves the whole suite, and tests stay apart by using a fresh address each. Sessions are the
 * thread through most tests: an access token and its refresh tokens belong to one session and end
 * with it.
 */
#include "backend_test.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace korvane::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class AuthFlowTest : public BackendTest
{
protected:
    // A rotated refresh token is refused at once, so that reuse shows.
    static void SetUpTestSuite()
    {
        // Starts the process itself instead of calling the base set-up, because the option has to
        // be given at launch. With zero seconds of tolerance the reuse checks need no waiting.
        s_backend = std::make_unique<LocalBackendProcess>(
            QStringList{QStringLiteral("--refresh-reuse-seconds"), QStringLiteral("0")});
    }
};

TEST_F(AuthFlowTest, SignUpConfirmSignInRefreshAndSignOut)
{
    const QString email = BackendHttp::uniqueEmail(u"flow"_s);
    // The redirect address is percent-encoded, as its own "://" and slashes sit inside a query
    // value. The null code challenge asks for the plain flow without PKCE.
    const HttpResult signUp = http.auth("POST", u"/signup?redirect_to=korvane%3A%2F%2Fauth%2Fconfirm"_s,
                                        {{"email", email}, {"password", "secret-1"}, {"data", QJsonObject{}},
                                         {"code_challenge", QJsonValue()}, {"code_challenge_method", QJsonValue()}});
    ASSERT_EQ(signUp.status, 200) << signUp.body.toStdString();
    // An unconfirmed address gets no session yet, just the user record with its identity.
    EXPECT_FALSE(signUp.object().contains("access_token"));
    EXPECT_EQ(signUp.object().value("identities").toArray().size(), 1);

    // The address is encoded because "@" and "+" are not taken literally in every query.
    const QJsonArray mailbox = backend().getJson(u"/__dev/mailbox?email="_s + QUrl::toPercentEncoding(email)).array();
    ASSERT_EQ(mailbox.size(), 1);
    const QJsonObject message = mailbox.first().toObject();
    EXPECT_EQ(message.value("type").toString(), u"signup"_s);
    EXPECT_TRUE(QRegularExpression(u"^\\d{6}$"_s).match(message.value("code").toString()).hasMatch());
    EXPECT_TRUE(QDateTime::fromString(message.value("sent_at").toString(), Qt::ISODateWithMs).isValid());
    EXPECT_TRUE(backend().output().contains(message.value("code").toString())) << "the code is shown on the console";

    const QJsonObject credentials{{"email", email}, {"password", "secret-1"}};
    // The password is right here, so the answer shows that confirmation is demanded separately.
    EXPECT_EQ(http.auth("POST", u"/token?grant_type=password"_s, credentials).object().value("code"), u"email_not_confirmed"_s);
    const QString code = message.value("code").toString();
    // Picks a code that surely differs from the real one: normally 000000, but 111111 if the
    // mailed code happens to be 000000.
    const QString wrongCode = code == u"000000"_s ? u"111111"_s : u"000000"_s;
    const HttpResult wrong = http.auth("POST", u"/verify"_s, {{"type", "signup"}, {"email", email}, {"token", wrongCode}});
    EXPECT_EQ(wrong.status, 403);
    // A wrong code is reported with the same error code as an expired one. The real code must
    // survive this attempt, since it is used next.
    EXPECT_EQ(wrong.object().value("code"), u"otp_expired"_s);

    // Confirming also signs in. This session is kept as the second one that the sign-out checks
    // below compare against.
    const HttpResult verified = http.auth("POST", u"/verify"_s, {{"type", "signup"}, {"email", email}, {"token", code}});
    ASSERT_EQ(verified.status, 200);
    EXPECT_FALSE(verified.object().value("user").toObject().value("email_confirmed_at").isNull());
    EXPECT_EQ(http.auth("POST", u"/verify"_s, {{"type", "signup"}, {"email", email}, {"token", code}}).status, 403)
        << "a code works once";

    const HttpResult first = http.auth("POST", u"/token?grant_type=password"_s, credentials);
    ASSERT_EQ(first.status, 200);
    const QJsonObject session = first.object();
    EXPECT_EQ(session.value("token_type"), u"bearer"_s);
    // expires_at counts whole seconds since the epoch, hence the comparison with
    // currentSecsSinceEpoch() and not with milliseconds.
    EXPECT_GT(session.value("expires_at").toDouble(), QDateTime::currentSecsSinceEpoch());
    const QString refresh = session.value("refresh_token").toString();

    // Each refresh hands out a new refresh token and spends the one sent, so the later steps must
    // go on with nextRefresh.
    const HttpResult rotated = http.auth("POST", u"/token?grant_type=refresh_token"_s, {{"refresh_token", refresh}});
    ASSERT_EQ(rotated.status, 200);
    const QString nextRefresh = rotated.object().value("refresh_token").toString();
    EXPECT_NE(nextRefresh, refresh);

    const QString token = rotated.object().value("access_token").toString();
    EXPECT_EQ(http.auth("GET", u"/user"_s, {}, token).object().value("email"), email);

    // Sign out locally: this session ends, the other one (from verify) lives on.
    EXPECT_EQ(http.auth("POST", u"/logout?scope=local"_s, {}, token).status, 204);
    // The access token has not run out, so this refusal shows that the backend also checks whether
    // the session still exists.
    EXPECT_EQ(http.auth("GET", u"/user"_s, {}, token).status, 403);
    EXPECT_EQ(http.auth("POST", u"/token?grant_type=refresh_token"_s, {{"refresh_token", nextRefresh}}).status, 400);
    const QString otherToken = verified.object().value("access_token").toString();
    EXPECT_EQ(http.auth("GET", u"/user"_s, {}, otherToken).status, 200);

    // A spent token used again ends its session.
    const HttpResult third = http.auth("POST", u"/token?grant_type=password"_s, credentials);
    const QString thirdRefresh = third.object().value("refresh_token").toString();
    // The token is spent once properly, which leaves a live successor. Sending the old one again
    // must then end that successor's session too.
    const HttpResult thirdRotated = http.auth("POST", u"/token?grant_type=refresh_token"_s, {{"refresh_token", thirdRefresh}});
    ASSERT_EQ(thirdRotated.status, 200);
    const HttpResult reused = http.auth("POST", u"/token?grant_type=refresh_token"_s, {{"refresh_token", thirdRefresh}});
    EXPECT_EQ(reused.status, 400);
    EXPECT_EQ(reused.object().value("code"), u"refresh_token_already_used"_s);
    // The access token from the rightful rotation stops working as well, because the whole session
    // is gone and not just the spent token.
    EXPECT_EQ(http.auth("GET", u"/user"_s, {}, thirdRotated.object().value("access_token").toString()).status, 403);

    // Sign out everywhere ends every session of the account.
    const HttpResult fourth = http.auth("POST", u"/token?grant_type=password"_s, credentials);
    // Without a scope the sign-out covers the whole account. It is sent from the fourth session,
    // yet the one from verify must end too.
    EXPECT_EQ(http.auth("POST", u"/logout"_s, {}, fourth.object().value("access_token").toString()).status, 204);
    EXPECT_EQ(http.auth("GET", u"/user"_s, {}, otherToken).status, 403);
    EXPECT_EQ(http.auth("POST", u"/token?grant_type=refresh_token"_s,
                        {{"refresh_token", verified.object().value("refresh_token").toString()}})
                  .status,
              400);
}

TEST_F(AuthFlowTest, ReuseOfASpentRefreshTokenRevokesItsWholeFamily)
{
    const TestAccount account = http.signUp(u"family"_s);
    const auto refresh = [&](const QString& token) {
        return http.auth("POST", u"/token?grant_type=refresh_token"_s, {{"refresh_token", token}});
    };
    // Builds a chain of three: the sign-up token gives a second one, and that gives `newest`,
    // which is still unspent when the first is sent again.
    const HttpResult first = refresh(account.refreshToken);
    ASSERT_EQ(first.status, 200);
    const HttpResult second = refresh(first.object().value("refresh_token").toString());
    ASSERT_EQ(second.status, 200);
    const QString newest = second.object().value("refresh_token").toString();

    // The stolen first token comes back: every token of the session dies, the
    // newest (perhaps the thief's) too.
    EXPECT_EQ(refresh(account.refreshToken).object().value("code"), u"refresh_token_already_used"_s);
    // This token was never used before, so its refusal can only come from the end of the whole
    // chain.
    EXPECT_EQ(refresh(newest).status, 400);

    // Signing in again starts a separate session after the revocation, so the account itself is
    // not locked.
    const HttpResult other = http.auth("POST", u"/token?grant_type=password"_s, {{"email", account.email}, {"password", account.password}});
    ASSERT_EQ(other.status, 200);
    EXPECT_EQ(refresh(other.object().value("refresh_token").toString()).status, 200) << "other sessions live on";
}

TEST_F(AuthFlowTest, RequestsNeedThePublicKey)
{
    const TestAccount account = http.signUp(u"key"_s);
    struct Case
    {
        QByteArray key;
        int status;
    };
    // The bearer token is valid in all three cases, so the public key alone decides the status.
    const QList<Case> cases{{{}, 401}, {"not-the-key", 401}, {LocalBackendProcess::publicKey().toUtf8(), 200}};
    for (const Case& testCase : cases) {
        BackendHttp::Headers headers{{"Authorization", "Bearer " + account.accessToken.toUtf8()}};
        // An empty key stands for a request without the header, not for a header with an empty
        // value.
        if (!testCase.key.isEmpty())
            headers.append({"apikey", testCase.key});
        // Both the account and the table endpoints are tried, as each has to demand the key.
        EXPECT_EQ(http.send("GET", u"/auth/v1/user"_s, {}, headers).status, testCase.status) << testCase.key.toStdString();
        EXPECT_EQ(http.send("GET", u"/rest/v1/tasks"_s, {}, headers).status, testCase.status) << testCase.key.toStdString();
    }
    const HttpResult missing = http.send("GET", u"/rest/v1/tasks"_s);
    EXPECT_EQ(missing.object().value("message"), u"No API key found in request"_s);
}

TEST_F(AuthFlowTest, BadTokensAreRefused)
{
    const TestAccount account = http.signUp(u"jwt"_s);
    QString tampered = account.accessToken;
    // Swaps the character before the last one. The last character of unpadded base64url can hold
    // unused bits, so changing it might decode to the same signature. Choosing between A and B
    // guarantees a real change.
    tampered[tampered.size() - 2] = tampered.at(tampered.size() - 2) == u'A' ? u'B' : u'A';
    EXPECT_EQ(http.auth("GET", u"/user"_s, {}, tampered).object().value("code"), u"bad_jwt"_s);
    // The same broken token gets a differently shaped error from the table endpoint, with 401 and
    // its own code.
    const HttpResult rest = http.rest("GET", u"tasks"_s, tampered);
    EXPECT_EQ(rest.status, 401);
    EXPECT_EQ(rest.object().value("code"), u"PGRST301"_s);
    // Carries the public key but no bearer token, so the refusal concerns the missing sign-in.
    const HttpResult noToken = http.send("GET", u"/auth/v1/user"_s, {}, {{"apikey", LocalBackendProcess::publicKey().toUtf8()}});
    EXPECT_EQ(noToken.status, 401);
}

TEST_F(AuthFlowTest, ErrorBodyShapeFollowsTheVersionHeader)
{
    // Three characters are below the minimum of 6. The sign-up is refused and creates no account,
    // which is why the same body can be sent twice and meet the same error.
    const QByteArray body = QJsonDocument(QJsonObject{{"email", BackendHttp::uniqueEmail(u"weak"_s)}, {"password", "abc"}}).toJson();
    const QByteArray key = LocalBackendProcess::publicKey().toUtf8();

    // With the version header `code` holds the error's name and the text is in `message`. The
    // answer repeats the version it follows.
    const HttpResult modern = http.send("POST", u"/auth/v1/signup"_s, body, {{"apikey", key}, {"X-Supabase-Api-Version", "2024-01-01"}});
    EXPECT_EQ(modern.status, 422);
    EXPECT_EQ(modern.object().value("code"), u"weak_password"_s);
    EXPECT_EQ(modern.object().value("message"), u"Password should be at least 6 characters."_s);
    EXPECT_EQ(modern.object().value("weak_password").toObject().value("reasons").toArray().size(), 1);
    EXPECT_EQ(modern.headers.value("x-supabase-api-version"), "2024-01-01");

    // Without the header `code` is the numeric status, the name moves to `error_code` and the text
    // to `msg`. A client that reads `code` has to know which shape it asked for.
    const HttpResult older = http.send("POST", u"/auth/v1/signup"_s, body, {{"apikey", key}});
    EXPECT_EQ(older.object().value("code").toInt(), 422);
    EXPECT_EQ(older.object().value("error_code"), u"weak_password"_s);
    EXPECT_EQ(older.object().value("msg"), u"Password should be at least 6 characters."_s);
    EXPECT_FALSE(older.headers.contains("x-supabase-api-version"));
}

TEST_F(AuthFlowTest, CodesAreThrottledPerAddressAndKind)
{
    const QString email = BackendHttp::uniqueEmail(u"throttle"_s);
    ASSERT_EQ(http.auth("POST", u"/signup"_s, {{"email", email}, {"password", "secret-1"}}).status, 200);
    // The sign-up has just mailed a code, so a resend for the same address comes too soon.
    const HttpResult resend = http.auth("POST", u"/resend"_s, {{"type", "signup"}, {"email", email}});
    EXPECT_EQ(resend.status, 429);
    EXPECT_EQ(resend.object().value("code"), u"over_email_send_rate_limit"_s);
    EXPECT_EQ(http.auth("POST", u"/recover"_s, {{"email", email}}).status, 200) << "recovery keeps its own time";
    EXPECT_FALSE(backend().latestCode(email, u"recovery"_s).isEmpty());
    // The first recovery request started that kind's own waiting time, and the second falls within
    // it.
    EXPECT_EQ(http.auth("POST", u"/recover"_s, {{"email", email}}).status, 429);

    const QString stranger = BackendHttp::uniqueEmail(u"nobody"_s);
    // An unknown address gets the same 200 as a known one, so the answer does not tell whether an
    // account exists. The empty mailbox below shows that nothing was sent.
    EXPECT_EQ(http.auth("POST", u"/recover"_s, {{"email", stranger}}).status, 200);
    EXPECT_EQ(http.auth("POST", u"/resend"_s, {{"type", "signup"}, {"email", stranger}}).status, 200);
    EXPECT_TRUE(backend().getJson(u"/__dev/mailbox?email="_s + QUrl::toPercentEncoding(stranger)).array().isEmpty());
}

TEST_F(AuthFlowTest, RecoveryCodeSignsInAndThePasswordChanges)
{
    const TestAccount account = http.signUp(u"recover"_s);
    ASSERT_EQ(http.auth("POST", u"/recover?redirect_to=korvane%3A%2F%2Fauth%2Freset"_s, {{"email", account.email}}).status, 200);
    const QString code = backend().latestCode(account.email, u"recovery"_s);
    // The recovery code stands in for the password: it opens a full session, whose access token
    // then authorises the change.
    const HttpResult session = http.auth("POST", u"/verify"_s, {{"type", "recovery"}, {"email", account.email}, {"token", code}});
    ASSERT_EQ(session.status, 200);
    const QString token = session.object().value("access_token").toString();

    // The two refused changes come before the accepted one, while the account still has its old
    // password to compare with.
    const HttpResult same = http.auth("PUT", u"/user"_s, {{"password", account.password}}, token);
    EXPECT_EQ(same.status, 422);
    EXPECT_EQ(same.object().value("code"), u"same_password"_s);
    EXPECT_EQ(http.auth("PUT", u"/user"_s, {{"password", "x"}}, token).object().value("code"), u"weak_password"_s);
    EXPECT_EQ(http.auth("PUT", u"/user"_s, {{"password", "another-2"}}, token).status, 200);

    // Both passwords are tried after the change, since the new one working would not prove that
    // the old one has stopped.
    EXPECT_EQ(http.auth("POST", u"/token?grant_type=password"_s, {{"email", account.email}, {"password", account.password}})
                  .object().value("code"),
              u"invalid_credentials"_s);
    EXPECT_EQ(http.auth("POST", u"/token?grant_type=password"_s, {{"email", account.email}, {"password", "another-2"}}).status, 200);
}

TEST_F(AuthFlowTest, MailedLinkWithPkceGivesACodeForTheVerifierOnly)
{
    // PKCE asks for a verifier of 43 to 128 characters; this one has 45.
    const QString verifier = u"verifier-0123456789-0123456789-0123456789-abc"_s;
    // The challenge is the SHA-256 of the verifier in unpadded base64url. Only this hash goes out
    // with the sign-up, and the verifier itself is shown at the exchange.
    const QString challenge = QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                                      .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    const QString email = BackendHttp::uniqueEmail(u"pkce"_s);
    http.auth("POST", u"/signup?redirect_to=korvane%3A%2F%2Fauth%2Fconfirm"_s,
              {{"email", email}, {"password", "secret-1"}, {"code_challenge", challenge}, {"code_challenge_method", "s256"}});
    const QJsonArray mailbox = backend().getJson(u"/__dev/mailbox?email="_s + QUrl::toPercentEncoding(email)).array();
    ASSERT_EQ(mailbox.size(), 1);
    // The token's prefix marks a link whose sign-up sent a challenge. Opening such a link yields a
    // code to exchange instead of a session.
    const QUrl link(mailbox.first().toObject().value("link").toString());
    ASSERT_TRUE(QUrlQuery(link).queryItemValue(u"token"_s).startsWith(u"pkce_"_s));

    // Sends only path and query, as send() takes a path on the backend. The fully encoded form
    // keeps the nested redirect address intact.
    const HttpResult opened = http.send("GET", link.path() + u'?' + link.query(QUrl::FullyEncoded));
    ASSERT_EQ(opened.status, 303);
    // The redirect is read from its header and not followed, because it points to the app's own
    // scheme.
    const QUrl target(QString::fromUtf8(opened.headers.value("location")));
    // Leaves out the query, which carries the code and differs on each run.
    EXPECT_EQ(target.scheme() + u"://"_s + target.host() + target.path(), u"korvane://auth/confirm"_s);
    const QString authCode = QUrlQuery(target).queryItemValue(u"code"_s);
    ASSERT_FALSE(authCode.isEmpty());

    // The code and the verifier have to arrive together. The second, identical exchange fails
    // because the first one used up the code.
    EXPECT_EQ(http.auth("POST", u"/token?grant_type=pkce"_s, {{"auth_code", authCode}, {"code_verifier", verifier}}).status, 200);
    EXPECT_EQ(http.auth("POST", u"/token?grant_type=pkce"_s, {{"auth_code", authCode}, {"code_verifier", verifier}}).status, 404)
        << "an auth code works once";
    // A spent link still redirects to the app, with the error in the address in place of a code.
    const HttpResult again = http.send("GET", link.path() + u'?' + link.query(QUrl::FullyEncoded));
    EXPECT_TRUE(again.headers.value("location").contains("error_code=otp_expired")) << "a link works once";
}

TEST_F(AuthFlowTest, DataFileHoldsNoPasswordTokenOrCodeInTheClear)
{
    const TestAccount account = http.signUp(u"clear"_s);
    const QString code = backend().latestCode(account.email);
    QByteArray stored;
    // SQLite may keep recent writes in the write-ahead log next to the main file, so searching the
    // main file alone could miss a value.
    for (const QString& suffix : {u""_s, u"-wal"_s}) {
        QFile file(backend().dataFile() + suffix);
        // A log that does not exist is skipped.
        if (file.open(QIODevice::ReadOnly))
            stored += file.readAll();
    }
    // Without any bytes the checks below would pass without proving anything.
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(account.password.toUtf8()));
    EXPECT_FALSE(stored.contains(account.refreshToken.toUtf8()));
    EXPECT_FALSE(stored.contains(account.accessToken.toUtf8()));
    EXPECT_FALSE(stored.contains(code.toUtf8()));
}

} // namespace
} // namespace korvane::test
