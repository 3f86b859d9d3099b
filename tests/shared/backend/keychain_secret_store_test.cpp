#include "shared/backend/keychain_secret_store.h"
#include "support/await_task.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

// The machine's own credential store: a round trip where one answers; where none
// does, every call reports it (and nothing falls back to a file).
TEST(KeychainSecretStoreTest, RoundTripOrReportsNoStore)
{
    KeychainSecretStore store(QStringLiteral("Korvane tests"), std::chrono::seconds(5));
    const QString key = QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        await(store.write(key, QStringLiteral("секрет")));
    } catch (const SecretStoreUnavailable&) {
        EXPECT_THROW(await(store.read(key)), SecretStoreUnavailable);
        GTEST_SKIP() << "no credential store on this machine";
    }
    EXPECT_EQ(await(store.read(key)), QStringLiteral("секрет"));
    await(store.remove(key));
    EXPECT_EQ(await(store.read(key)), std::nullopt);
    await(store.remove(key)); // a missing entry is no failure
}

} // namespace
} // namespace korvane::test
