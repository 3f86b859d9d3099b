/*
 * Checks that answers from the backend and the credential store that arrive after a change of
 * account have no effect on the account opened next. The fixture owns one deferred backend and one
 * deferred store, while an account brings its own in-memory database and provider scope. A case
 * starts one action in the old account, closes that account while the action is suspended, opens
 * the new one and only then lets the answers through. Once the action has ended, the test looks
 * for traces in the new database and in the stored secrets.
 */
#include "database/daos/members_dao.h"
#include "database/daos/profile_dao.h"
#include "database/database_providers.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "features/auth/application/auth_providers.h"
#include "features/guest_access/application/guest_link_controller.h"
#include "features/guest_access/application/guest_link_providers.h"
#include "features/invites/application/invite_controller.h"
#include "features/invites/application/invite_providers.h"
#include "features/invites/application/link_secret_store.h"
#include "features/members/application/members_controller.h"
#include "features/members/application/members_providers.h"
#include "features/sync/domain/power_sync_schema.h"
#include "shared/backend/current_user.h"
#include "support/deferred_remote_calls.h"
#include "support/deferred_secret_store.h"
#include "support/temp_database.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane {
namespace {

const QString kOldUser = QStringLiteral("u-old");
const QString kNewUser = QStringLiteral("u-new");
// Belongs to neither account, so a row about this user in the new database could only come from a
// late answer.
const QString kOther = QStringLiteral("u-2");

// One account's window as the app builds it: its database and the scope over it,
// with the backend and the credential store that outlive every account.
struct Account
{
    // The scope gets plain pointers to the database and the secret store but shares ownership of
    // the backend, so the store has to outlive the account.
    Account(const std::shared_ptr<RemoteCalls>& remote, SecretStore& secrets)
    {
        scope.overrideWithValue(databaseProvider, &database);
        scope.overrideWithValue(remoteCallsProvider, remote);
        scope.overrideWithValue(secretStoreProvider, &secrets);
    }

    // Built from here downwards and destroyed in reverse: the connection refers to *sync and the
    // database to the connection, so none of them may move above what it uses.
    std::unique_ptr<SyncDatabase> sync = SyncDatabase::open(QStringLiteral(":memory:"), powerSyncSchema());
    QueryConnection connection{*sync};
    KorvaneDatabase database{connection};
    // Goes first, as the session's scope goes before its database.
    ProviderScope scope;
};

QJsonObject profileRow()
{
    return QJsonObject{{QStringLiteral("id"), kOther},
                       {QStringLiteral("email"), QStringLiteral("boris@example.com")},
                       {QStringLiteral("display_name"), QStringLiteral("Борис")}};
}

// One row answers the RPCs of invite and guest links alike; its id l1 is also the one the revoking
// cases pass.
QJsonObject issuedLinkRow()
{
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("l1")},
                       {QStringLiteral("token"), QStringLiteral("tok-1")},
                       {QStringLiteral("role"), QStringLiteral("member")},
                       {QStringLiteral("is_active"), true}};
}

class LateAnswersTest : public testing::Test
{
protected:
    LateAnswersTest()
    {
        // Both callbacks ignore their arguments, so a case gets a usable answer whatever it asks
        // for, and an empty database afterwards cannot be put down to an empty answer.
        remote->onSelect = [](const QString&) { return QJsonArray{profileRow()}; };
        remote->onRpc = [](const QString&, const QJsonObject&) { return QJsonValue(issuedLinkRow()); };
    }

    // The current user id lives outside the fixture and would otherwise carry over into the next
    // test.
    ~LateAnswersTest() override { setCurrentUserId(std::nullopt); }

    void openOldAccount()
    {
        setCurrentUserId(kOldUser);
        // Closes the window left by the previous case, so two accounts are not open at once; in
        // the first case there is nothing to close.
        fresh.reset();
        old = std::make_unique<Account>(remote, secrets);
        // The old account manages the project, so adding a member is allowed there.
        old->database.membersDao().addMember(QStringLiteral("p"), kOldUser, QStringLiteral("owner"));
    }

    // Sign-out of the old account, then the new one's window, as a switch does.
    void switchAccount()
    {
        // The id changes while the old window still exists, and the new window is built only once
        // the old one is gone, so an action that resumes later finds its own scope and database
        // destroyed.
        setCurrentUserId(kNewUser);
        old.reset();
        fresh = std::make_unique<Account>(remote, secrets);
    }

    // Declared before the accounts, and so destroyed after them, because their scopes point at the
    // store.
    std::shared_ptr<test::DeferredRemoteCalls> remote = std::make_shared<test::DeferredRemoteCalls>();
    test::DeferredSecretStore secrets;
    std::unique_ptr<Account> old;
    std::unique_ptr<Account> fresh;
};

// Runs an action to its end whatever it throws, and counts it.
QCoro::Task<> runCounted(QCoro::Task<> action, int* finished)
{
    // The action is a by-value parameter, so the coroutine frame keeps it alive after the caller's
    // statement has ended.
    try {
        co_await std::move(action);
    } catch (const std::exception&) {
    }
    // Reached after success and failure alike: a count of 1 says that the action ended, not that
    // it succeeded. The counter must outlive the coroutine.
    ++*finished;
}

// Gives tasks with a result the same type as those without, so they fit the start signature of a
// case; exceptions still pass through.
template<typename T>
QCoro::Task<> dropValue(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// Each request is in flight when the account closes and the next one opens; its
// answer then comes. Nothing crashes, nothing is written into the new account's
// database, and the credential store is not touched for either account.
TEST_F(LateAnswersTest, AnswersAfterASwitchOfAccountWriteNothing)
{
    struct Case
    {
        const char* name;
        std::function<QCoro::Task<>(ProviderScope&)> start;
    };
    const QList<Case> cases = {
        {"member profiles (members sheet, mention names)",
         [](ProviderScope& scope) { return scope.read(membersControllerProvider)->ensureProfiles({kOther}); }},
        {"adding a member",
         [](ProviderScope& scope) {
             return scope.read(membersControllerProvider)->addMember(QStringLiteral("p"), QStringLiteral("boris@example.com"));
         }},
        {"creating an invite link",
         [](ProviderScope& scope) {
             return dropValue(scope.read(inviteControllerProvider)->create(InviteLinkDraft{}, QStringLiteral("p")));
         }},
        {"revoking an invite link",
         [](ProviderScope& scope) {
             return scope.read(inviteControllerProvider)->revoke(QStringLiteral("l1"), QStringLiteral("p"));
         }},
        {"creating a guest link",
         [](ProviderScope& scope) {
             return dropValue(scope.read(guestLinkControllerProvider)->create(GuestLinkDraft{}, QStringLiteral("p")));
         }},
        {"revoking a guest link",
         [](ProviderScope& scope) {
             return dropValue(scope.read(guestLinkControllerProvider)->revoke(QStringLiteral("l1"), QStringLiteral("p")));
         }},
        {"keeping link texts, the second waiting for the first",
         [](ProviderScope& scope) -> QCoro::Task<> {
             // The scope is used only here, before the first await, since it is gone by the time
             // the coroutine resumes. The shared pointer in the frame keeps the store alive until
             // then.
             const std::shared_ptr<LinkSecretStore> store = scope.read(linkSecretStoreProvider);
             // QCoro tasks run as soon as they are called, so this write is already under way when
             // the second one is asked for.
             QCoro::Task<> first = store->remember(QStringLiteral("l1"), QStringLiteral("https://a"));
             co_await store->remember(QStringLiteral("l2"), QStringLiteral("https://b"));
             co_await std::move(first);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOldAccount();
        // Taken before the action starts, so a secret added or removed on behalf of either account
        // shows up as a difference.
        const QHash<QString, QString> secretsBefore = secrets.entries();
        int finished = 0;
        // The returned task is dropped and the coroutine runs on by itself, reporting its end
        // through finished.
        runCounted(c.start(old->scope), &finished);
        switchAccount();
        remote->answerAll();
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 1; }, 10000));
        // Lets events queued by the finished action run before the database is examined, so a
        // delayed write would be seen as well.
        test::drainEvents();

        EXPECT_EQ(remote->waiting(), 0);
        // A fetched profile could land through either of two DAOs, and adding a member would leave
        // a membership row too, so all three lookups must come back empty.
        EXPECT_FALSE(fresh->database.profileDao().findProfile(kOther).has_value());
        EXPECT_FALSE(fresh->database.membersDao().findMemberProfile(kOther).has_value());
        EXPECT_FALSE(fresh->database.membersDao().findMember(QStringLiteral("p"), kOther).has_value());
        EXPECT_EQ(secrets.entries(), secretsBefore);
    }
}

} // namespace
} // namespace korvane
