/*
 * Covers the handling of link secrets from the address to the log: reading and building links,
 * keeping their texts per account, and cutting them out of logged locations. The store tests put a
 * LinkSecretStore over a secret store and the settings, and switch accounts by assigning the user
 * field, which the store asks for through a callback. One fixture uses the in-memory store, the
 * other a deferred one that lets operations overlap.
 */
#include "features/invites/application/link_secret_store.h"
#include "features/settings/application/settings_repository.h"
#include "shared/backend/in_memory_secret_store.h"
#include "shared/util/link_secret.h"
#include "shared/util/log_redaction.h"
#include "support/await_task.h"
#include "support/database_fixture.h"
#include "support/deferred_secret_store.h"

namespace korvane {

TEST(LinkSecretTest, ReadsTheInviteTokenFromTheFragment)
{
    // The key must match exactly, in lower case, and stand in the fragment, not the query. The
    // value runs from the first "=", so "a=b" stays whole. It is percent-decoded and then trimmed,
    // so "%20tok%20" gives "tok", while a plus stays a plus. An empty value is passed over, so the
    // second of three invite entries wins.
    const struct {
        const char* url;
        std::optional<QString> token;
    } cases[] = {
        {"https://korvane.app/join#invite=", std::nullopt},
        {"https://korvane.app/join#a=1&invite=%20tok%20", QStringLiteral("tok")},
        {"https://korvane.app/join#=x&invite=tok", QStringLiteral("tok")},
        {"https://korvane.app/join#INVITE=tok", std::nullopt},
        {"https://korvane.app/join#invite=a=b", QStringLiteral("a=b")},
        {"https://korvane.app/join#share=tok", std::nullopt},
        {"https://korvane.app/join#invite=&invite=second&invite=third", QStringLiteral("second")},
        {"https://korvane.app/join#invite=a+b", QStringLiteral("a+b")},
        {"https://korvane.app/join#invite=%D1%82%D0%BE%D0%BA", QStringLiteral("ток")},
        {"https://korvane.app/join?invite=tok", std::nullopt},
        {"https://korvane.app/join", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(readLinkSecret(QUrl(QString::fromUtf8(c.url))), c.token);
    }
    // The base is given once with a trailing slash and once without; neither may lead to a doubled
    // or a missing slash.
    EXPECT_EQ(inviteLinkUrl(QStringLiteral("https://korvane.app/"), QStringLiteral("t")),
              QStringLiteral("https://korvane.app/join#invite=t"));
    EXPECT_EQ(guestLinkUrl(QStringLiteral("https://korvane.app"), QStringLiteral("t")),
              QStringLiteral("https://korvane.app/guest#share=t"));
}

namespace {

class LinkSecretStoreTest : public test::DatabaseFixture
{
protected:
    InMemorySecretStore secrets;
    SettingsRepository settings{db()};
    std::optional<QString> user = QStringLiteral("u-anna");
    // The callback reads user at the time it is called, so assigning the field changes the account
    // without building a new store.
    LinkSecretStore store{secrets, settings, [this] { return user; }};
};

} // namespace

TEST_F(LinkSecretStoreTest, KeepsTextsPerAccountAndDropsThemAtSignOut)
{
    test::await(store.remember(QStringLiteral("l1"), QStringLiteral("https://korvane.app/join#invite=one")));
    test::await(store.remember(QStringLiteral("l2"), QStringLiteral("https://korvane.app/join#invite=two")));
    EXPECT_EQ(test::await(store.read(QStringLiteral("l1"))), QStringLiteral("https://korvane.app/join#invite=one"));

    user = QStringLiteral("u-ivan"); // another account on this device sees nothing
    EXPECT_EQ(test::await(store.read(QStringLiteral("l1"))), std::nullopt);
    user = std::nullopt;
    EXPECT_EQ(test::await(store.read(QStringLiteral("l1"))), std::nullopt);
    // With nobody signed in there is no account to keep this under. Were it stored anyway, the
    // clean-up of u-anna would not cover it and the last check would find it.
    test::await(store.remember(QStringLiteral("l3"), QStringLiteral("x")));

    user = QStringLiteral("u-anna");
    test::await(store.forget(QStringLiteral("l2")));
    EXPECT_EQ(test::await(store.read(QStringLiteral("l2"))), std::nullopt);
    test::await(store.forgetAccount(QStringLiteral("u-anna")));
    EXPECT_EQ(test::await(store.read(QStringLiteral("l1"))), std::nullopt);
    // Checks the whole store rather than single links, so leftover bookkeeping entries count too.
    // The keys that remain are printed on failure.
    EXPECT_TRUE(secrets.entries().isEmpty()) << secrets.entries().keys().join(u' ').toStdString();
}

TEST_F(LinkSecretStoreTest, MovesAnOlderSettingsRowOnce)
{
    // The older row has no account in its key. The first read returns its text and removes the
    // row, so the second read can succeed only if the text was moved to the new place.
    settings.writeValue(QStringLiteral("link_secret:old"), QStringLiteral("https://korvane.app/join#invite=old"));
    EXPECT_EQ(test::await(store.read(QStringLiteral("old"))), QStringLiteral("https://korvane.app/join#invite=old"));
    EXPECT_EQ(settings.readValue(QStringLiteral("link_secret:old")), std::nullopt);
    EXPECT_EQ(test::await(store.read(QStringLiteral("old"))), QStringLiteral("https://korvane.app/join#invite=old"));

    // Forgetting must also remove a row that was not yet moved, or a later read would bring the
    // text back.
    settings.writeValue(QStringLiteral("link_secret:gone"), QStringLiteral("x"));
    test::await(store.forget(QStringLiteral("gone")));
    EXPECT_EQ(settings.readValue(QStringLiteral("link_secret:gone")), std::nullopt);
}

namespace {

// A credential store that answers on a later turn, as the desktop's does: writes of
// the same account overlap.
class OverlappingLinkSecretStoreTest : public test::DatabaseFixture
{
protected:
    // Runs the given writes side by side and waits for all of them.
    void runTogether(std::vector<QCoro::Task<>> writes)
    {
        // The tasks come in as a parameter, not a capture, because a coroutine keeps its
        // parameters in its own frame while captures live in the lambda object.
        auto all = [](std::vector<QCoro::Task<>> tasks) -> QCoro::Task<> {
            // A QCoro task starts when its method is called, so the writes are already under way
            // here. The loop just waits for them, and its order does not decide theirs.
            for (QCoro::Task<>& task : tasks)
                co_await std::move(task);
        };
        test::await(all(std::move(writes)));
    }

    test::DeferredSecretStore secrets;
    SettingsRepository settings{db()};
    std::optional<QString> user = QStringLiteral("u-anna");
    LinkSecretStore store{secrets, settings, [this] { return user; }};
};

} // namespace

TEST_F(OverlappingLinkSecretStoreTest, OverlappingWritesKeepEveryLinkInTheIndex)
{
    // If the three writes each read the index before another had saved it, the last save would
    // drop the other ids, and the clean-up below would leave their texts behind.
    std::vector<QCoro::Task<>> writes;
    writes.push_back(store.remember(QStringLiteral("l1"), QStringLiteral("one")));
    writes.push_back(store.remember(QStringLiteral("l2"), QStringLiteral("two")));
    writes.push_back(store.remember(QStringLiteral("l3"), QStringLiteral("three")));
    runTogether(std::move(writes));

    // The clean-up at sign-out finds every text through the index.
    test::await(store.forgetAccount(QStringLiteral("u-anna")));
    EXPECT_TRUE(secrets.entries().isEmpty()) << secrets.entries().keys().join(u' ').toStdString();
}

TEST_F(OverlappingLinkSecretStoreTest, ATextWrittenDuringSignOutDoesNotOutliveIt)
{
    // The order matters: the first text starts while u-anna is signed in, the clean-up starts
    // before that write is awaited, and the last text starts with nobody signed in. Neither text
    // may remain.
    std::vector<QCoro::Task<>> writes;
    writes.push_back(store.remember(QStringLiteral("late"), QStringLiteral("late text")));
    user = std::nullopt; // signed out while the text is being kept
    writes.push_back(store.forgetAccount(QStringLiteral("u-anna")));
    writes.push_back(store.remember(QStringLiteral("after"), QStringLiteral("after sign-out")));
    runTogether(std::move(writes));
    EXPECT_TRUE(secrets.entries().isEmpty()) << secrets.entries().keys().join(u' ').toStdString();
}

TEST_F(LinkSecretStoreTest, AnUnavailableCredentialStoreFailsTheRead)
{
    // The failure is thrown instead of returning nullopt, so a caller can tell "no text kept" from
    // "could not look".
    secrets.setAvailable(false);
    EXPECT_THROW(test::await(store.read(QStringLiteral("l1"))), SecretStoreUnavailable);
}

} // namespace korvane

namespace korvane {

TEST(LogRedactionTest, SecretsInLocationsNeverReachTheLog)
{
    // From the first "?" or "#" on, the rest is replaced by a single ellipsis, so
    // "/join?code=SECRET42" becomes "/join…". A user name and password before the host vanish
    // without a mark, and a plain path stays as it is.
    const struct {
        const char* location;
        const char* logged;
    } cases[] = {
        {"korvane://join?code=SECRET42", "korvane://join…"},
        {"https://korvane.app/join#invite=tok", "https://korvane.app/join…"},
        {"/join?code=SECRET42", "/join…"},
        {"https://user:pw@korvane.app/today", "https://korvane.app/today"},
        {"/projects/p1", "/projects/p1"},
    };
    for (const auto& c : cases) {
        const QString logged = redactedForLog(QString::fromUtf8(c.location));
        EXPECT_EQ(logged, QString::fromUtf8(c.logged));
        // Tests for the secret itself, so it still guards the result if an expected text above is
        // edited wrongly.
        EXPECT_FALSE(logged.contains(QLatin1String("SECRET42")));
    }
}

} // namespace korvane
