#include "shared/util/turn_budget.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace korvane {

namespace {

// The time since the window's thread last went back to its event loop.
struct TurnClock
{
    QElapsedTimer sinceTurnBegan;
    bool watching = false;

    void watch()
    {
        sinceTurnBegan.start();
        auto* dispatcher = QAbstractEventDispatcher::instance();
        if (!dispatcher)
            return;
        watching = true;
        // A loop reports one or the other (or both) between two turns, depending on
        // the platform's dispatcher.
        const auto restart = [this] { sinceTurnBegan.start(); };
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, restart);
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, restart);
        QObject::connect(dispatcher, &QObject::destroyed, [this] { watching = false; });
    }
};

} // namespace

bool TurnBudget::hasTimeLeft()
{
    return hasTimeLeftFor(1);
}

bool TurnBudget::hasTimeLeftFor(qint64 nanoseconds)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return true;
    static TurnClock clock;
    if (!clock.watching)
        clock.watch();
    return clock.sinceTurnBegan.nsecsElapsed() + nanoseconds <= kMilliseconds * 1'000'000;
}

} // namespace korvane
