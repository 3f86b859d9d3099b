/*
 * Checks that attempts are counted per key in a sliding window and that expired keys do not pile
 * up. Times are passed in, so no test waits.
 */
#include "local_backend/attempt_limiter.h"

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(AttemptLimiterTest, CountsPerKeyWithinASlidingWindow)
{
    AttemptLimiter limiter(3, 1000);
    for (qint64 at : {0, 100, 200})
        limiter.record(u"a@example.org"_s, at);
    EXPECT_TRUE(limiter.isLimited(u"a@example.org"_s, 300));
    EXPECT_FALSE(limiter.isLimited(u"b@example.org"_s, 300)) << "keys count apart";
    // The window is 1000 long: the attempt at 0 still counts at 999 but no longer at 1000.
    EXPECT_TRUE(limiter.isLimited(u"a@example.org"_s, 999));
    EXPECT_FALSE(limiter.isLimited(u"a@example.org"_s, 1000)) << "the oldest attempt left the window";
    limiter.record(u"a@example.org"_s, 1050);
    limiter.record(u"a@example.org"_s, 1060);
    // By now 0 and 100 have expired, while 200, 1050 and 1060 make three again.
    EXPECT_TRUE(limiter.isLimited(u"a@example.org"_s, 1100));
    limiter.clear(u"a@example.org"_s);
    EXPECT_FALSE(limiter.isLimited(u"a@example.org"_s, 1100));
}

TEST(AttemptLimiterTest, ManyMadeUpKeysDoNotOutliveTheirWindow)
{
    AttemptLimiter limiter(1, 10);
    for (int i = 0; i < 5000; ++i)
        limiter.record(u"user%1@example.org"_s.arg(i), i);
    // Keys whose attempts all expired were swept; the newest still count.
    EXPECT_LT(limiter.keyCount(), 1100);
    EXPECT_TRUE(limiter.isLimited(u"user4999@example.org"_s, 5000));
}

} // namespace
} // namespace korvane::test
