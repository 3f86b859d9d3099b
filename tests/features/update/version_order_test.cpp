#include "features/update/domain/version_order.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(VersionOrderTest, ComparesTheFirstThreeNumbersNumerically)
{
    struct Case
    {
        const char* candidate;
        const char* current;
        int sign;
    };
    const Case cases[] = {
        {"1.4.0", "1.3.9", 1},
        {"1.4", "1.4.0", 0},
        {"1.4.0.7", "1.4.0", 0},   // a fourth number is ignored
        {"1.2.3.9", "1.2.3", 0},
        {"2.0.0-beta", "1.9.9", 1},
        {"v2.0.0", "1.0.0", -1},   // a part that starts with a letter reads 0
        {"1.4.9", "1.4.10", -1},   // numeric, not text order
        {"1.5", "1.4.10", 1},
        {"1.4.3-beta", "1.4.2", 1}, // the pre-release's numbers count
        {"1.4.3-beta", "1.4.3", 0}, // ...but never above the release itself
        {"1.4.1", "1.4.3-beta", -1}, // an older release is never offered over a pre-release
        {"1.4.0-rc1", "1.4.0", 0},
        {"", "0.0.0", 0},
        {" 1.2.3 ", "1.2.3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.candidate) + " vs " + c.current);
        const int result = compareSemver(QString::fromUtf8(c.candidate), QString::fromUtf8(c.current));
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
        EXPECT_EQ(isNewerVersion(QString::fromUtf8(c.candidate), QString::fromUtf8(c.current)), c.sign > 0);
    }
}

TEST(VersionOrderTest, ParsesLeadingDigitsAndPadsToThree)
{
    EXPECT_EQ(parseVersion(QStringLiteral("3-beta.rc1")), (QList<qint64>{3, 0, 0}));
    EXPECT_EQ(parseVersion(QStringLiteral("7")), (QList<qint64>{7, 0, 0}));
    EXPECT_EQ(parseVersion(QStringLiteral("1.2.3.4.5")), (QList<qint64>{1, 2, 3}));
}

} // namespace
} // namespace korvane
