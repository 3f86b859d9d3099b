/*
 * Checks a storage that lets the session be read a single time and passes no write or removal on
 * to the store beneath it. The fixture puts the session straight into an in-memory store, and the
 * tests then compare what the storage answers with what the store still holds. Each asynchronous
 * call is run to its end by await(), so the steps happen in the order written.
 */
#include "features/overlay/application/overlay_session_storage.h"
#include "shared/backend/in_memory_secret_store.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::await;

const QString kKey = QStringLiteral("sb-project-auth-token");
const QString kSession = QStringLiteral(R"({"access_token":"a","refresh_token":"r"})");

class OverlaySessionStorageTest : public ::testing::Test
{
protected:
    // Runs after both members are built, so the storage must look the session up when asked, not
    // when constructed.
    OverlaySessionStorageTest() { await(store.write(kKey, kSession)); }

    // Declared before storage, which is constructed from it.
    InMemorySecretStore store;
    OverlaySessionStorage storage{store, kKey};
};

TEST_F(OverlaySessionStorageTest, TheSessionIsReadOnceAndThenReadsAsAbsent)
{
    // Asking whether a session exists does not use it up; the read that follows does.
    EXPECT_TRUE(await(storage.hasStoredSession()));
    EXPECT_EQ(await(storage.read(kKey)), std::optional<QString>(kSession));
    EXPECT_TRUE(storage.consumed());
    EXPECT_EQ(await(storage.read(kKey)), std::nullopt);
    EXPECT_FALSE(await(storage.hasStoredSession()));
}

TEST_F(OverlaySessionStorageTest, NothingIsEverWrittenOrRemoved)
{
    await(storage.write(kKey, QStringLiteral("refreshed")));
    await(storage.remove(kKey));
    await(storage.write(QStringLiteral("other"), QStringLiteral("x")));
    const QHash<QString, QString> expected{{kKey, kSession}};
    // Comparing the whole store covers all three calls: the session was neither replaced nor
    // removed, and no second key appeared.
    EXPECT_EQ(store.entries(), expected);
    // Other entries (the sign-in verifier) read as absent and do not use up the session.
    await(store.write(QStringLiteral("verifier"), QStringLiteral("v")));
    EXPECT_EQ(await(storage.read(QStringLiteral("verifier"))), std::nullopt);
    EXPECT_EQ(await(storage.read(kKey)), std::optional<QString>(kSession));
}

TEST_F(OverlaySessionStorageTest, NoStoredSessionReadsAsNone)
{
    InMemorySecretStore empty;
    OverlaySessionStorage fresh(empty, kKey);
    EXPECT_FALSE(await(fresh.hasStoredSession()));
    EXPECT_EQ(await(fresh.read(kKey)), std::nullopt);
}

} // namespace
} // namespace korvane
