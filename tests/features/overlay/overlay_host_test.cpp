/*
 * Checks that OverlayHost sends its open and close messages only after the flush hook is over, and
 * that a failing hook does not hold back the close. The host is used through static calls, so its
 * state would leak between tests; the fixture resets it before and after each one and records what
 * the channel receives in calls. Messages may be sent after the requesting call has returned, so
 * the tests keep events running until enough entries arrive.
 */
#include "features/overlay/application/overlay_host.h"

#include <QPromise>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace korvane {
namespace {

class OverlayHostTest : public ::testing::Test
{
protected:
    OverlayHostTest()
    {
        OverlayHost::reset();
        OverlayHost::setChannel({[this] { calls << QStringLiteral("ready"); },
                                 [this] { calls << QStringLiteral("close"); },
                                 [this](const QString& route) { calls << QStringLiteral("open ") + route; }});
    }
    // The channel's lambdas write to calls through this, so they are dropped here, before the
    // members are destroyed.
    ~OverlayHostTest() override { OverlayHost::reset(); }

    // Returns as soon as the count is reached, so the 20 seconds are spent only on a failure,
    // which yields false.
    bool waitForCalls(int count) { return QTest::qWaitFor([&] { return calls.size() >= count; }, 20000); }

    QStringList calls;
};

TEST_F(OverlayHostTest, ConcurrentCloseAndHandOverShareOneFlush)
{
    int hookRuns = 0;
    // Shared between the hook and the test, which decides when the flush ends.
    auto pending = std::make_shared<QPromise<void>>();
    OverlayHost::setFlushBeforeClose([&hookRuns, pending] {
        ++hookRuns;
        pending->start();
        return pending->future();
    });
    OverlayHost::openInApp(QStringLiteral("/projects/p1"));
    OverlayHost::close();
    QTest::qWait(20);
    // The close joins the flush that the hand-over started instead of running the hook again.
    EXPECT_EQ(hookRuns, 1);
    EXPECT_TRUE(OverlayHost::flushInFlight());
    EXPECT_TRUE(calls.isEmpty()) << "nothing is sent before the flush ends";

    pending->finish();
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("open /projects/p1"), QStringLiteral("close")}));
    EXPECT_FALSE(OverlayHost::flushInFlight());
}

TEST_F(OverlayHostTest, AFailingOrStuckFlushNeverBlocksClosing)
{
    struct Case
    {
        const char* name;
        std::function<QFuture<void>()> hook;
    };
    // A hook may throw before it returns a future, or return one that ends with a stored
    // exception; both must still lead to a single close.
    const Case cases[] = {
        {"throws", []() -> QFuture<void> { throw std::runtime_error("disk full"); }},
        {"fails later",
         [] {
             return QtFuture::makeReadyFuture().then([] { throw std::runtime_error("disk full"); });
         }},
        {"never ends",
         [] {
             auto stuck = std::make_shared<QPromise<void>>();
             stuck->start();
             return stuck->future();
         }},
    };
    OverlayHost::setFlushTimeoutMs(30);
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        calls.clear();
        OverlayHost::setFlushBeforeClose(entry.hook);
        OverlayHost::close();
        ASSERT_TRUE(waitForCalls(1));
        EXPECT_EQ(calls, QStringList{QStringLiteral("close")});
        EXPECT_FALSE(OverlayHost::flushInFlight());
    }
}

TEST_F(OverlayHostTest, WithoutAHookOrHostNothingWaitsOrFails)
{
    OverlayHost::markReady();
    OverlayHost::close();
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("ready"), QStringLiteral("close")}));

    // With no host at all a hand-over is dropped quietly.
    OverlayHost::reset();
    OverlayHost::openInApp(QStringLiteral("/today"));
    // Gives a deferred send time to run; the test only needs this to pass without an error.
    QTest::qWait(10);
}

} // namespace
} // namespace korvane
