#include "shared/util/next_turn_call.h"

#include "support/temp_database.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace korvane {
namespace {

TEST(NextTurnCall, ManyRequestsInOneTurnRunOnceOnTheNextAndAGoneOwnerRunsNothing)
{
    QObject owner;
    int runs = 0;
    auto* call = new NextTurnCall([&runs] { ++runs; }, &owner);
    call->request();
    call->request();
    call->request();
    EXPECT_EQ(runs, 0) << "never synchronously";
    EXPECT_TRUE(call->isPending());
    test::drainEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(call->isPending());

    // A request made after the run is a new one.
    call->request();
    test::drainEvents();
    EXPECT_EQ(runs, 2);

    auto doomed = std::make_unique<QObject>();
    int doomedRuns = 0;
    (new NextTurnCall([&doomedRuns] { ++doomedRuns; }, doomed.get()))->request();
    doomed.reset();
    test::drainEvents();
    EXPECT_EQ(doomedRuns, 0);
}

// Run now, a call asked for runs once, now and not again on the next turn; one asked
// for after it is a new one.
TEST(NextTurnCall, ARunNowTakesThePlaceOfTheCallAskedFor)
{
    QObject owner;
    int runs = 0;
    auto* call = new NextTurnCall([&runs] { ++runs; }, &owner);
    call->request();
    call->runNow();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(call->isPending());
    test::drainEvents();
    EXPECT_EQ(runs, 1) << "the call asked for before was made by runNow()";

    call->request();
    call->runNow();
    call->request();
    test::drainEvents();
    EXPECT_EQ(runs, 3) << "asked for again after runNow(): runs on the next turn";
}

} // namespace
} // namespace korvane
