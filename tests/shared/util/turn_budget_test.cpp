#include "shared/util/turn_budget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace korvane {
namespace {

void busyFor(qint64 ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= ms) {
    }
}

// Runs one event-loop turn in which `stretch` is queued `count` times.
template<typename Stretch>
void runOneTurn(int count, Stretch stretch)
{
    QCoreApplication::processEvents();
    for (int i = 0; i < count; ++i)
        QMetaObject::invokeMethod(QCoreApplication::instance(), stretch, Qt::QueuedConnection);
    QCoreApplication::processEvents();
}

// What a turn finds left depends on the time since it began, and a loaded machine
// may take the thread away for longer than a turn's budget at any point. A finding
// of "time left" is therefore asked of a few turns: one unhurried turn shows it,
// while a budget that never has time fails them all. "No time left" needs no retry.
constexpr int kTurnsAsked = 50;

// Stretches meeting in one turn share its time: once the turn has run its budget,
// by one stretch or several, none has any left; the next turn has it all again.
// Another thread has no turns of the window to share.
TEST(TurnBudget, ATurnSpentLeavesNoneAndTheNextTurnHasItAgain)
{
    bool firstHadTime = false;
    for (int turn = 0; turn < kTurnsAsked && !firstHadTime; ++turn) {
        std::vector<bool> left;
        runOneTurn(2, [&left] {
            left.push_back(TurnBudget::hasTimeLeft());
            busyFor(TurnBudget::kMilliseconds);
        });
        ASSERT_EQ(left.size(), 2u);
        EXPECT_FALSE(left[1]) << "the second stretch of the turn finds it spent";
        firstHadTime = left[0];

        bool nextTurnHasTime = false;
        runOneTurn(1, [&nextTurnHasTime] { nextTurnHasTime = TurnBudget::hasTimeLeft(); });
        firstHadTime = firstHadTime && nextTurnHasTime;
    }
    EXPECT_TRUE(firstHadTime) << "a fresh turn has its budget";

    // A step dearer than what the turn has left finds no time for it, a cheaper one does.
    constexpr qint64 kBudgetNs = TurnBudget::kMilliseconds * 1'000'000;
    bool cheapStep = false;
    for (int turn = 0; turn < kTurnsAsked && !cheapStep; ++turn) {
        bool dearStep = true;
        runOneTurn(1, [&] {
            busyFor(1);
            dearStep = TurnBudget::hasTimeLeftFor(kBudgetNs - 500'000);
            cheapStep = TurnBudget::hasTimeLeftFor(1'000'000);
        });
        EXPECT_FALSE(dearStep);
    }
    EXPECT_TRUE(cheapStep);

    bool offThread = false;
    QThread* worker = QThread::create([&offThread] {
        busyFor(2 * TurnBudget::kMilliseconds);
        offThread = TurnBudget::hasTimeLeft();
    });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_TRUE(offThread);
}

} // namespace
} // namespace korvane
