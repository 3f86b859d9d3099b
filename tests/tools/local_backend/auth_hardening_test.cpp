/*
 * Runs GoogleTest cases over HTTP against a local backend process and checks its limits on
 * sign-ins and codes, the reuse of refresh tokens, the targets of mail links and access to the
 * development mailbox. The fixture starts its process with low limits that count per address, so
 * the tests work on fresh random addresses and don't use up each other's allowance. A typical test
 * signs up, reads the mailed code or link back through the mailbox, and judges the status and the
 * JSON error code. The last test starts a process of its own, because it needs one without the
 * mailbox.
 */
#include "backend_test.h"

#include <QFile>
#include <QUrl>
#include <QUrlQuery>

namespace korvane::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Nothing has to listen here: send() doesn't follow redirects, so the tests only read this address
// from a Location header. The path matters, as one redirect case below merely extends it.
const QString kSiteUrl = u"http://127.0.0.1:9/welcome"_s;

// Low limits, so that each one is reached within a few requests.
class AuthHardeningTest : public BackendTest
{
protected:
    // GoogleTest calls this once, before the first test of the suite. The interval of 0 lets a
    // test request several codes back to back; the tests below count on exactly three wrong
    // passwords and three code requests per address.
    static void SetUpTestSuite()
    {
        s_backend = std::make_unique<LocalBackendProcess>(QStringList{
            u"--email-interval"_s, u"0"_s, u"--sign-in-attempts"_s, u"3"_s, u"--attempt-window"_s, u"60"_s,
            u"--code-requests-per-hour"_s, u"3"_s, u"--site-url"_s, kSiteUrl});
    }

    HttpResult signIn(const QString& email, const QString& password)
    {
        return http.auth("POST", u"/token?grant_type=password"_s, {{"email", email}, {"password", password}});
    }

    HttpResult verify(const QString& email, const QString& code)
    {
        // The type is fixed, so this confirms new accounts only.
        return http.auth("POST", u"/verify"_s, {{"type", "signup"}, {"email", email}, {"token", code}});
    }

    QJsonArray mailbox(const QString& email)
    {
        // The encoding turns the "@" of the address into %40 before it enters the query.
        return backend().getJson(u"/__dev/mailbox?email="_s + QUrl::toPercentEncoding(email)).array();
    }
};

TEST_F(AuthHardeningTest, SecondSignUpOfAnUnconfirmedAddressKeepsTheFirstPassword)
{
    const QString email = BackendHttp::uniqueEmail(u"victim"_s);
    ASSERT_EQ(http.auth("POST", u"/signup"_s, {{"email", email}, {"password", "victim-pass"}}).status, 200);
    ASSERT_EQ(http.auth("POST", u"/signup"_s, {{"email", email}, {"password", "attacker-pass"}}).status, 200);
    EXPECT_EQ(mailbox(email).size(), 2) << "the second sign-up mails the code again";

    // The code is read after both sign-ups, so even confirming with the later mail must leave the
    // first password in force.
    ASSERT_EQ(verify(email, backend().latestCode(email)).status, 200);
    EXPECT_EQ(signIn(email, u"attacker-pass"_s).object().value("code"), u"invalid_credentials"_s);
    EXPECT_EQ(signIn(email, u"victim-pass"_s).status, 200);
}

TEST_F(AuthHardeningTest, WrongPasswordsPerAddressAreLimited)
{
    const TestAccount account = http.signUp(u"guessed"_s);
    // The second account signs in from the same client, which shows that the count belongs to the
    // address and not to the connection.
    const TestAccount bystander = http.signUp(u"bystander"_s);
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_EQ(signIn(account.email, u"wrong-%1"_s.arg(attempt)).status, 400);
    // The three wrong tries have used up the limit, so the fourth is refused with 429 although its
    // password is right.
    const HttpResult limited = signIn(account.email, account.password);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.object().value("code"), u"over_request_rate_limit"_s);
    EXPECT_EQ(signIn(account.email.toUpper(), account.password).status, 429) << "the address counts, not its spelling";
    EXPECT_EQ(signIn(bystander.email, bystander.password).status, 200) << "other addresses are not affected";
}

TEST_F(AuthHardeningTest, ACodeDiesAfterFiveWrongTries)
{
    const QString email = BackendHttp::uniqueEmail(u"code"_s);
    ASSERT_EQ(http.auth("POST", u"/signup"_s, {{"email", email}, {"password", "secret-1"}}).status, 200);
    const QString code = backend().latestCode(email);
    // The wrong code must differ from the real one: a real 000000 switches it to 111111, and any
    // other code leaves 000000.
    const QString wrong = code == u"000000"_s ? u"111111"_s : u"000000"_s;
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_EQ(verify(email, wrong).status, 403);
    // The status equals that of a wrong code, so only sending the right one shows that it has been
    // given up.
    EXPECT_EQ(verify(email, code).status, 403) << "the right code no longer works";

    // This is the second of the three code requests allowed for the address. The code has to be
    // fetched again afterwards, since the value in `code` is spent.
    ASSERT_EQ(http.auth("POST", u"/resend"_s, {{"type", "signup"}, {"email", email}}).status, 200);
    EXPECT_EQ(verify(email, backend().latestCode(email)).status, 200) << "a new code does";
}

TEST_F(AuthHardeningTest, CodeRequestsPerAddressAreLimited)
{
    const QString email = BackendHttp::uniqueEmail(u"flood"_s);
    ASSERT_EQ(http.auth("POST", u"/signup"_s, {{"email", email}, {"password", "secret-1"}}).status, 200);
    EXPECT_EQ(http.auth("POST", u"/resend"_s, {{"type", "signup"}, {"email", email}}).status, 200);
    EXPECT_EQ(http.auth("POST", u"/recover"_s, {{"email", email}}).status, 200);
    // Sign-up, resend and recovery share one count: they make 1, 2 and 3, so this fourth request
    // is over the limit.
    const HttpResult flooded = http.auth("POST", u"/resend"_s, {{"type", "signup"}, {"email", email}});
    EXPECT_EQ(flooded.status, 429);
    EXPECT_EQ(flooded.object().value("code"), u"over_email_send_rate_limit"_s);
    // Three mails for four requests: the refused one sent nothing.
    EXPECT_EQ(mailbox(email).size(), 3);
}

TEST_F(AuthHardeningTest, ResentParentOfTheActiveRefreshTokenGetsTheActiveOne)
{
    const TestAccount account = http.signUp(u"resend"_s);
    // The exchange makes the account's first token the parent of the one kept in `active`.
    const HttpResult rotated = http.auth("POST", u"/token?grant_type=refresh_token"_s, {{"refresh_token", account.refreshToken}});
    ASSERT_EQ(rotated.status, 200);
    const QString active = rotated.object().value("refresh_token").toString();

    // Sends the parent again, as a client would that never received the first answer.
    const HttpResult resent = http.auth("POST", u"/token?grant_type=refresh_token"_s, {{"refresh_token", account.refreshToken}});
    ASSERT_EQ(resent.status, 200);
    EXPECT_EQ(resent.object().value("refresh_token").toString(), active) << "no second branch of the family";
    EXPECT_NE(resent.object().value("access_token").toString(), QString());
    // Using the active token last shows that the repeated parent did not revoke it.
    EXPECT_EQ(http.auth("POST", u"/token?grant_type=refresh_token"_s, {{"refresh_token", active}}).status, 200);
}

TEST_F(AuthHardeningTest, MailLinksRedirectOnlyToTheAppOrTheSite)
{
    // Only the start of the target is compared, because the code at its end differs on each run.
    struct Case
    {
        QString redirectTo;
        QString expectedStart;
    };
    // The first two targets are accepted and get the code appended; the other four fall back to
    // the site address. "welcomeback" begins with the whole site address, so a bare prefix
    // comparison would let it through, and the last case would add a header line if its line break
    // reached the answer.
    const QList<Case> cases{
        {u"korvane://auth/confirm"_s, u"korvane://auth/confirm?code="_s},
        {kSiteUrl + u"/done"_s, kSiteUrl + u"/done?code="_s},
        {u"https://evil.example/steal"_s, kSiteUrl + u"?code="_s},
        {u"http://127.0.0.1:9/welcomeback"_s, kSiteUrl + u"?code="_s},
        {u"//evil.example/x"_s, kSiteUrl + u"?code="_s},
        {u"korvane://auth/confirm\r\nSet-Cookie: stolen=1"_s, kSiteUrl + u"?code="_s},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.redirectTo.toStdString());
        const QString email = BackendHttp::uniqueEmail(u"link"_s);
        // Encoding the target keeps its own "?", "/" and line breaks inside the one redirect_to
        // value.
        ASSERT_EQ(http.auth("POST", u"/signup?redirect_to="_s + QString::fromLatin1(QUrl::toPercentEncoding(testCase.redirectTo)),
                            {{"email", email}, {"password", "secret-1"}, {"code_challenge", "challenge"},
                             {"code_challenge_method", "plain"}})
                      .status,
                  200);
        // Only path and query are taken from the mailed link, since send() puts the backend's base
        // address in front. FullyEncoded keeps the escapes of a nested target intact.
        const QUrl link(mailbox(email).first().toObject().value("link").toString());
        const HttpResult opened = http.send("GET", link.path() + u'?' + link.query(QUrl::FullyEncoded));
        ASSERT_EQ(opened.status, 303);
        const QByteArray location = opened.headers.value("location");
        EXPECT_TRUE(location.startsWith(testCase.expectedStart.toUtf8())) << location.toStdString();
        EXPECT_FALSE(opened.headers.contains("set-cookie"));
        EXPECT_FALSE(location.contains('\r') || location.contains('\n'));
    }
}

TEST_F(AuthHardeningTest, TheMailboxNeedsItsKeyFromAnOwnerOnlyFile)
{
    const QString email = BackendHttp::uniqueEmail(u"keyed"_s);
    ASSERT_EQ(http.auth("POST", u"/signup"_s, {{"email", email}, {"password", "secret-1"}}).status, 200);
    const QString path = u"/__dev/mailbox?email="_s + QString::fromLatin1(QUrl::toPercentEncoding(email));

    const QFile keyFile(backend().dataFile() + u".mailbox-key"_s);
    ASSERT_TRUE(keyFile.exists());
    // The mask keeps the group and other bits, which must all be clear: mode 0600 gives 0, while
    // 0640 leaves ReadGroup set and fails.
    EXPECT_EQ(keyFile.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_GE(backend().mailboxKey().size(), 32);

    // send() adds no key by itself, so this request goes out without one, and the next with a
    // wrong one.
    EXPECT_EQ(http.send("GET", path).status, 401);
    EXPECT_EQ(http.send("GET", path, {}, {{"X-Mailbox-Key", "guess"}}).status, 401);
    const HttpResult read = http.send("GET", path, {}, {{"X-Mailbox-Key", backend().mailboxKey()}});
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(read.array().size(), 1);
}

TEST(DevMailboxTest, WithoutTheOptionThereIsNoMailboxAndNoCodeOnTheConsole)
{
    LocalBackendProcess plain({}, false);
    ASSERT_TRUE(plain.isRunning()) << plain.output().toStdString();
    BackendHttp http(plain);
    const QString email = BackendHttp::uniqueEmail(u"plain"_s);
    ASSERT_EQ(http.auth("POST", u"/signup"_s, {{"email", email}, {"password", "secret-1"}}).status, 200);
    // 404 rather than 401: the path itself is absent, not merely locked.
    EXPECT_EQ(http.send("GET", u"/__dev/mailbox?email="_s + QString::fromLatin1(QUrl::toPercentEncoding(email))).status, 404);
    EXPECT_FALSE(QFile::exists(plain.dataFile() + u".mailbox-key"_s));
    // Without a mailbox the test can't learn the code, so it searches the console output for the
    // address instead.
    EXPECT_FALSE(plain.output().contains(email)) << plain.output().toStdString();
}

} // namespace
} // namespace korvane::test
