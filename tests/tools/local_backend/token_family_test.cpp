#include "backend_test.h"

#include "database/sqlite/connection.h"

namespace korvane::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// The default reuse interval (10 s). Time is made to pass by ageing the spent
// tokens in the stopped backend's file rather than by waiting.
class TokenFamilyTest : public BackendTest
{
protected:
    HttpResult refresh(const QString& token)
    {
        return http.auth("POST", u"/token?grant_type=refresh_token"_s, {{"refresh_token", token}});
    }

    // Every token spent so far was spent long ago.
    void ageSpentTokens()
    {
        backend().stop();
        {
            Connection file(backend().dataFile());
            file.execute(u"UPDATE auth_refresh_tokens SET revoked_at = '2000-01-01T00:00:00.000Z' WHERE revoked = 1"_s);
        }
        ASSERT_TRUE(backend().restart()) << backend().output().toStdString();
    }
};

TEST_F(TokenFamilyTest, AfterARevocationEveryTokenOfTheFamilyIsRefused)
{
    const TestAccount account = http.signUp(u"family-window"_s);
    const HttpResult first = refresh(account.refreshToken);
    ASSERT_EQ(first.status, 200);
    const QString middle = first.object().value("refresh_token").toString();
    const HttpResult second = refresh(middle);
    ASSERT_EQ(second.status, 200);
    const QString newest = second.object().value("refresh_token").toString();

    // Within the interval a lost answer is forgiven: the parent of the newest token
    // gets that same token back.
    const HttpResult retried = refresh(middle);
    ASSERT_EQ(retried.status, 200);
    EXPECT_EQ(retried.object().value("refresh_token").toString(), newest);

    ageSpentTokens();
    const HttpResult stolen = refresh(account.refreshToken);
    EXPECT_EQ(stolen.status, 400);
    EXPECT_EQ(stolen.object().value("code"), u"refresh_token_already_used"_s);

    // The newest token was revoked a moment ago, within the interval: it must not
    // pass for a tolerated reuse and restart the family.
    for (const QString& token : {newest, middle, account.refreshToken}) {
        const HttpResult again = refresh(token);
        EXPECT_EQ(again.status, 400) << again.body.toStdString();
        EXPECT_FALSE(again.object().contains("access_token"));
    }
    EXPECT_EQ(http.auth("GET", u"/user"_s, {}, second.object().value("access_token").toString()).status, 403)
        << "the session is over";

    const HttpResult signIn = http.auth("POST", u"/token?grant_type=password"_s, {{"email", account.email}, {"password", account.password}});
    ASSERT_EQ(signIn.status, 200);
    EXPECT_EQ(refresh(signIn.object().value("refresh_token").toString()).status, 200) << "a new sign-in starts a new family";
}

} // namespace
} // namespace korvane::test
