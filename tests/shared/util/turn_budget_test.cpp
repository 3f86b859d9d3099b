#include "shared/util/turn_budget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>

#include <gtest/gtest.h>

namespace korvane {
namespace {

void busyFor(qint64 ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= ms) {
    }
}

// Stretches meeting in one turn share its time: once the turn has run its budget,
// by one stretch or several, none has any left; the next turn has it all again.
// Another thread has no turns of the window to share.
TEST(TurnBudget, ATurnSpentLeavesNoneAndTheNextTurnHasItAgain)
{
    QCoreApplication::processEvents();
    std::vector<bool> left;
    const auto stretch = [&left] {
        left.push_back(TurnBudget::hasTimeLeft());
        busyFor(TurnBudget::kMilliseconds);
    };
    QMetaObject::invokeMethod(QCoreApplication::instance(), stretch, Qt::QueuedConnection);
    QMetaObject::invokeMethod(QCoreApplication::instance(), stretch, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_EQ(left, (std::vector<bool>{true, false})) << "the second stretch of the turn finds it spent";

    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { EXPECT_TRUE(TurnBudget::hasTimeLeft()); },
                              Qt::QueuedConnection);
    QCoreApplication::processEvents();

    // A step dearer than what the turn has left finds no time for it, a cheaper one does.
    constexpr qint64 kBudgetNs = TurnBudget::kMilliseconds * 1'000'000;
    bool dearStep = true;
    bool cheapStep = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            busyFor(1);
            dearStep = TurnBudget::hasTimeLeftFor(kBudgetNs - 500'000);
            cheapStep = TurnBudget::hasTimeLeftFor(1'000'000);
        },
        Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dearStep);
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
