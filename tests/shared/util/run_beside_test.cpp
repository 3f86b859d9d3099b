#include "shared/util/run_beside.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

namespace korvane {
namespace {

constexpr auto kGenerousWait = std::chrono::seconds(20);

// A free pool runs `beside` on one of its threads while the caller runs its own part.
TEST(RunBeside, AFreePoolRunsItBesideTheCaller)
{
    std::promise<void> started;
    std::future<void> besideStarted = started.get_future();
    std::atomic<int> besideRuns{0};
    const auto [besideThread, ownWaited] = runBeside(
        [&] {
            ++besideRuns;
            started.set_value();
            return std::this_thread::get_id();
        },
        [&] { return besideStarted.wait_for(kGenerousWait) == std::future_status::ready; });
    EXPECT_TRUE(ownWaited);
    EXPECT_NE(besideThread, std::this_thread::get_id());
    EXPECT_EQ(besideRuns.load(), 1);
}

// With every pool thread busy the caller runs `beside` itself once its own part is
// done, and the pool's late start runs nothing.
TEST(RunBeside, ABusyPoolLeavesItToTheCaller)
{
    QThreadPool& pool = *QThreadPool::globalInstance();
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> blocking{0};
    for (int i = 0; i < pool.maxThreadCount(); ++i) {
        pool.start([released, &blocking] {
            ++blocking;
            released.wait_for(kGenerousWait);
        });
    }
    std::atomic<int> besideRuns{0};
    const auto [besideThread, own] = runBeside(
        [&] {
            ++besideRuns;
            return std::this_thread::get_id();
        },
        [] { return 7; });
    EXPECT_EQ(besideThread, std::this_thread::get_id());
    EXPECT_EQ(own, 7);
    release.set_value();
    ASSERT_TRUE(pool.waitForDone(int(std::chrono::milliseconds(kGenerousWait).count())));
    EXPECT_EQ(besideRuns.load(), 1);
}

// An exception of either part reaches the caller, after `beside` ended if it started.
TEST(RunBeside, EitherPartsExceptionReachesTheCaller)
{
    EXPECT_THROW(runBeside([]() -> int { throw std::runtime_error("beside"); }, [] { return 1; }), std::runtime_error);
    std::atomic<int> besideRuns{0};
    EXPECT_THROW(runBeside(
                     [&] {
                         ++besideRuns;
                         return 1;
                     },
                     []() -> int { throw std::runtime_error("own"); }),
                 std::runtime_error);
    QThreadPool::globalInstance()->waitForDone(int(std::chrono::milliseconds(kGenerousWait).count()));
    EXPECT_LE(besideRuns.load(), 1);
}

} // namespace
} // namespace korvane
