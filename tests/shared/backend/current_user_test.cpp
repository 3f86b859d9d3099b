/*
 * Checks how the backend session reaches the rest of the app: the current user's id, the user and
 * accent providers, the account repository and the messages shown for its failures. Provider cases
 * read a provider from a scope tied to the fixture's database and client, sign in or out, and
 * drain the event loop before looking at the value. The mapping and wording cases at the end need
 * no fixture.
 */
#include "features/auth/auth_state_fixture.h"

#include "features/auth/application/auth_providers.h"
#include "features/auth/domain/auth_wording.h"
#include "features/settings/application/appearance_controller.h"
#include "features/settings/application/settings_providers.h"
#include "shared/backend/backend_error.h"
#include "shared/backend/backend_user.h"
#include "database/database_providers.h"

#include <QSignalSpy>

namespace korvane::test {
namespace {

class CurrentUserTest : public AuthStateFixture
{
protected:
    // The overrides are in place before a test first reads the scope, so providers are built on
    // the fixture's database and client.
    CurrentUserTest()
    {
        scope.overrideWithValue(databaseProvider, &db());
        scope.overrideWithValue(backendClientProvider, client.get());
    }

    // As a member of the derived class it is destroyed before the base's database and client,
    // which its overrides point to.
    ProviderScope scope;
};

TEST_F(CurrentUserTest, CurrentUserIdFollowsTheBackendSession)
{
    EXPECT_EQ(currentUserId(), std::nullopt);
    signInNow();
    EXPECT_EQ(currentUserId(), QStringLiteral("user-1"));
    await(client->auth().signOut(SignOutScope::Local));
    EXPECT_EQ(currentUserId(), std::nullopt);

    // currentUserId() takes no scope or client, so it depends on the one published for the
    // process. Withdrawing that must give no user, not a failure.
    publishBackendClient(nullptr);
    EXPECT_EQ(currentUserId(), std::nullopt); // no client in this process: none, no failure
}

TEST_F(CurrentUserTest, EveryAuthEventGivesANewUserValue)
{
    const auto user = scope.read(currentUserProvider);
    const auto notifier = scope.read(authChangeNotifierProvider);
    // The spies are attached before the first drain, so the replayed initial event is counted as
    // well.
    QSignalSpy userChanged(user.get(), &CurrentUserState::changed);
    QSignalSpy pinged(notifier.get(), &AuthChangeNotifier::changed);
    drainEvents();
    EXPECT_EQ(pinged.count(), 1); // the replayed initial event
    EXPECT_EQ(user->value(), nullptr);

    signInNow();
    drainEvents();
    const AppUserPtr first = user->value();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->email, QStringLiteral("a@example.com"));
    await(client->auth().refreshSession());
    drainEvents();
    const AppUserPtr second = user->value();
    // Compares the pointers: a refresh gives a new object even though the id is the same.
    EXPECT_NE(first, second);
    EXPECT_EQ(second->id, first->id);
    // The initial event, the sign-in and the refresh.
    EXPECT_EQ(pinged.count(), 3);
    EXPECT_EQ(userChanged.count(), 3);
}

TEST_F(CurrentUserTest, AccentFollowsSignInAndSignOut)
{
    // Both rows exist before anyone signs in, so the first check shows that a stored colour is not
    // used without a user.
    for (const char* id : {"user-1", "user-2"}) {
        ProfilesCompanion row = ProfilesCompanion::insert(QString::fromLatin1(id));
        row.viewPrefs = QStringLiteral(R"({"accentColor":"#%1"})").arg(QString::fromLatin1(id) == QStringLiteral("user-1") ? "112233" : "445566");
        db().insert(db().profiles(), row);
    }
    const auto accent = scope.read(accentColorProvider);
    drainEvents();
    EXPECT_EQ(currentAccent(*accent), std::nullopt);

    signInNow();
    drainEvents();
    EXPECT_EQ(currentAccent(*accent), AccentColor::fromRgb(0x11, 0x22, 0x33));

    await(client->auth().signOut(SignOutScope::Local));
    // Chooses the user for the next signInNow(), whose row holds the other colour.
    userId = QStringLiteral("user-2");
    signInNow();
    drainEvents();
    EXPECT_EQ(currentAccent(*accent), AccentColor::fromRgb(0x44, 0x55, 0x66));

    await(client->auth().signOut(SignOutScope::Local));
    drainEvents();
    EXPECT_EQ(currentAccent(*accent), std::nullopt);
}

TEST_F(CurrentUserTest, SignUpOfARegisteredAddressFails)
{
    struct Case
    {
        const char* name;
        QByteArray answer;
        bool fails;
    };
    // Every answer is a 200, so the failure is made on our side. Only a list that is present and
    // empty means the address is taken; a missing list or a missing user must pass.
    const Case cases[] = {
        {"no identities", R"({"id":"random","identities":[]})", true},
        {"identities", R"({"id":"u","identities":[{"id":"i"}]})", false},
        {"identities missing", R"({"id":"u"})", false},
        {"no user", R"({})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setHandler([&](const RecordedRequest&) { return FakeResponse::json(200, c.answer); });
        try {
            await(repository().signUp(QStringLiteral("a@b.c"), QStringLiteral("password1")));
            // Reached only when signUp did not throw, so a case that should fail is caught here.
            EXPECT_FALSE(c.fails);
        } catch (const BackendError& error) {
            EXPECT_TRUE(c.fails);
            EXPECT_EQ(error.text(), QStringLiteral("User already registered"));
            // Only the first 34 characters are compared, so the rest of the message can be
            // reworded freely.
            EXPECT_EQ(registrationErrorMessage(authFailureText(error)).left(34),
                      QStringLiteral("Этот email уже зарегистрирован. Во"));
        }
    }
}

TEST_F(CurrentUserTest, DeletionWithoutASessionAsksNothingOfTheServer)
{
    try {
        await(repository().deleteAccount());
        FAIL() << "no failure";
    } catch (const BackendError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Not signed in"));
        // No status, because no request was made.
        EXPECT_EQ(error.status(), std::nullopt);
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(AppUserTest, MapsTheBackendUser)
{
    EXPECT_EQ(AppUser::fromBackendUser(nullptr), nullptr);
    // A date that cannot be parsed leaves createdAt empty and does not spoil the rest of the user.
    const BackendUser bare = BackendUser::fromJson(QJsonObject{{QStringLiteral("id"), QStringLiteral("u")},
                                                               {QStringLiteral("created_at"), QStringLiteral("yesterday")}});
    const AppUserPtr user = AppUser::fromBackendUser(&bare);
    EXPECT_EQ(user->id, QStringLiteral("u"));
    EXPECT_EQ(user->email, QString());
    EXPECT_EQ(user->createdAt, std::nullopt);
    const BackendUser full = BackendUser::fromJson(QJsonObject{{QStringLiteral("id"), QStringLiteral("u")},
                                                               {QStringLiteral("created_at"), QStringLiteral("2026-03-04T05:06:07.123456Z")}});
    ASSERT_TRUE(AppUser::fromBackendUser(&full)->createdAt);
    // Converted to UTC first, so the date does not depend on the machine's time zone.
    EXPECT_EQ(AppUser::fromBackendUser(&full)->createdAt->toUTC().date(), QDate(2026, 3, 4));
}

TEST(AuthWordingTest, RowOrderDecidesBetweenMatchingRows)
{
    struct Case
    {
        QString (*table)(const QString&);
        const char* text;
        const char* message;
    };
    // "network error (status 429)" fits two rows: the new-password table answers for the 429, the
    // confirmation table for the network. The sign-in table has no 429 row and falls back to its
    // general message. Matching ignores case, as the capitals show.
    const Case cases[] = {
        {newPasswordErrorMessage, "Invalid password", "Неверный или просроченный код. Запросите новый."},
        {newPasswordErrorMessage, "network error (status 429)", "Слишком много запросов. Подождите немного."},
        {confirmationErrorMessage, "network error (status 429)", "Нет соединения с сервером."},
        {confirmationErrorMessage, "Email already Confirmed", "Email уже подтверждён - просто войдите."},
        {registrationErrorMessage, "too many (status 429)", "Слишком много запросов. Подождите немного."},
        {signInErrorMessage, "too many (status 429)", "Ошибка. Попробуйте ещё раз."},
        {signInErrorMessage, "INVALID LOGIN CREDENTIALS", "Неверный email или пароль."},
        {resetRequestErrorMessage, "User not found", "Если такой аккаунт есть, код уже на почте."},
        {resetRequestErrorMessage, "something", "Не удалось отправить код. Попробуйте ещё раз."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.table(QString::fromUtf8(c.text)), QString::fromUtf8(c.message));
    }
}

} // namespace
} // namespace korvane::test
