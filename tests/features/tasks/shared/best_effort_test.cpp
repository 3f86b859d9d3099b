/*
 * Checks two wrappers that turn a failed job into an empty std::optional: one runs the job in
 * place, the other takes a job that hands back a QFuture. In the asynchronous case the failure
 * comes from the call itself, from the worker thread or from cancelling. Void jobs have no value
 * to compare, so those tests look at whether the exception stays inside.
 */
#include "shared/util/best_effort.h"

#include <QPromise>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <stdexcept>

namespace korvane {
namespace {

TEST(BestEffortTest, SyncReturnsTheValueOrNothingWhateverIsThrown)
{
    EXPECT_EQ(tryBestEffortSync([] { return 42; }), std::optional<int>(42));
    EXPECT_EQ(tryBestEffortSync([]() -> int { throw std::runtime_error("boom"); }), std::nullopt);
    // An int is not a std::exception, so a handler for that type alone would let it through.
    EXPECT_EQ(tryBestEffortSync([]() -> QString { throw 7; }), std::nullopt);

    // An optional answer is kept as it is, not flattened.
    const auto noUser = tryBestEffortSync([] { return std::optional<QString>(); });
    // The outer optional says that the job finished, the inner one is its answer.
    ASSERT_TRUE(noUser.has_value());
    EXPECT_FALSE(noUser->has_value());

    bool ran = false;
    tryBestEffortSync([&ran] {
        ran = true;
        throw std::logic_error("late");
    });
    EXPECT_TRUE(ran);
}

TEST(BestEffortTest, AsyncSwallowsFailuresThrownAtOnceOrCarriedByTheFuture)
{
    EXPECT_EQ(tryBestEffort([] { return QtFuture::makeReadyFuture(5); }).result(), std::optional<int>(5));
    EXPECT_EQ(tryBestEffort([]() -> QFuture<int> { throw std::runtime_error("before start"); }).result(),
              std::nullopt);
    EXPECT_EQ(tryBestEffort([] {
                  return QtConcurrent::run([]() -> int { throw std::runtime_error("in the worker"); });
              }).result(),
              std::nullopt);
    EXPECT_EQ(tryBestEffort([] { return QtConcurrent::run([] { return QStringLiteral("ok"); }); }).result(),
              std::optional<QString>(QStringLiteral("ok")));
}

TEST(BestEffortTest, AsyncTurnsACancelledJobIntoNothing)
{
    QPromise<int> promise;
    QFuture<int> future = promise.future();
    // Wrapped before the promise starts, so the cancel arrives while the wrapper is already
    // waiting.
    auto guarded = tryBestEffort([future] { return future; });
    promise.start();
    future.cancel();
    // cancel() only marks the future; it counts as finished once the promise does.
    promise.finish();
    guarded.waitForFinished();
    // The wrapper's own future must not be cancelled, or there would be no result to read from it.
    EXPECT_FALSE(guarded.isCanceled());
    EXPECT_EQ(guarded.result(), std::nullopt);

    // Already cancelled when handed over.
    QPromise<int> early;
    early.start();
    early.future().cancel();
    early.finish();
    EXPECT_EQ(tryBestEffort([&early] { return early.future(); }).result(), std::nullopt);
    // A default-constructed QFuture counts as cancelled.
    EXPECT_EQ(tryBestEffort([] { return QFuture<int>(); }).result(), std::nullopt);
}

TEST(BestEffortTest, AsyncVoidJobsNeverFail)
{
    auto failed = tryBestEffort([] { return QtConcurrent::run([] { throw std::runtime_error("void job"); }); });
    // waitForFinished() rethrows an exception stored in the future, so this would throw if the
    // failure had been passed on.
    EXPECT_NO_THROW(failed.waitForFinished());
    auto thrownAtOnce = tryBestEffort([]() -> QFuture<void> { throw std::runtime_error("no future"); });
    EXPECT_NO_THROW(thrownAtOnce.waitForFinished());
}

} // namespace
} // namespace korvane
