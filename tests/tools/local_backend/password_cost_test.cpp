/*
 * Checks the cost of password hashing from both ends: BackendOptions supplies the iteration count,
 * high by default and lowered by an option, and SecretHasher records the count in each hash, so
 * hashes made at different costs verify side by side.
 */
#include "local_backend/backend_options.h"
#include "local_backend/secret_hasher.h"

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(PasswordCostTest, HashesCostAboutAHundredMillisecondsUnlessTestsLowerIt)
{
    const auto defaults = BackendOptions::parse({u"local_backend"_s, u"--data"_s, u":memory:"_s});
    ASSERT_TRUE(defaults);
    EXPECT_GE(defaults->passwordIterations, 50000) << "PBKDF2-SHA256 at about 100 ms a hash";
    const auto lowered = BackendOptions::parse({u"local_backend"_s, u"--data"_s, u":memory:"_s, u"--password-iterations"_s, u"1000"_s});
    ASSERT_TRUE(lowered);
    EXPECT_EQ(lowered->passwordIterations, 1000);
    EXPECT_FALSE(BackendOptions::parse({u"local_backend"_s, u"--password-iterations"_s, u"0"_s}));
}

TEST(PasswordCostTest, EachHashKeepsItsOwnCost)
{
    // The count is static state of SecretHasher, not of one object, so 2000 stays set after this
    // test.
    SecretHasher::setPasswordIterations(1000);
    const QString cheap = SecretHasher::hashPassword(u"secret-1"_s);
    SecretHasher::setPasswordIterations(2000);
    const QString dearer = SecretHasher::hashPassword(u"secret-1"_s);
    EXPECT_TRUE(cheap.startsWith(u"pbkdf2-sha256$1000$"_s));
    EXPECT_TRUE(dearer.startsWith(u"pbkdf2-sha256$2000$"_s));
    // The setting is 2000 here, so verification has to take 1000 from the hash's own prefix.
    EXPECT_TRUE(SecretHasher::verifyPassword(u"secret-1"_s, cheap)) << "older hashes still verify after a change";
    EXPECT_TRUE(SecretHasher::verifyPassword(u"secret-1"_s, dearer));
    EXPECT_FALSE(SecretHasher::verifyPassword(u"secret-2"_s, cheap));
}

} // namespace
} // namespace korvane::test
