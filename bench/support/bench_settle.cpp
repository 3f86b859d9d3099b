#include "support/bench_settle.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <map>
#include <string>
#include <cstdlib>

namespace korvane::bench {

namespace {

// Far beyond any step measured here: reaching it means the result never came.
constexpr int kGiveUpMs = 60'000;

} // namespace

void settle(const std::function<bool()>& ready)
{
    const QDeadlineTimer deadline(kGiveUpMs);
    while (!ready()) {
        if (deadline.hasExpired()) {
            std::fputs("benchmark: a step never delivered its result\n", stderr);
            std::exit(2);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

namespace {

// Counts every event the application delivers: posted ones, timers, queued answers,
// but not the ticks of a repeating poll (the sync layer looks for other writers'
// commits every 250 ms), only what a poll sets off; and keeps what the latest were,
// to name what keeps a loop from going idle.
class EventCounter : public QObject
{
public:
    EventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~EventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    qint64 events = 0;

    void printLatest() const
    {
        for (const auto& [what, count] : m_latest)
            std::fprintf(stderr, "  %s: %d\n", what.c_str(), count);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (isPollTick(watched, event))
            return false;
        if (++events % 4096 == 0)
            m_latest.clear();
        std::string what = watched->metaObject()->className();
        if (watched->parent())
            what += std::string(" in ") + watched->parent()->metaObject()->className();
        if (auto* timer = qobject_cast<QTimer*>(watched))
            what += " every " + std::to_string(timer->interval()) + " ms";
        ++m_latest[what + " " + watched->objectName().toStdString() + " event " + std::to_string(int(event->type()))];
        return false;
    }

private:
    static bool isPollTick(QObject* watched, QEvent* event)
    {
        if (event->type() != QEvent::Timer)
            return false;
        auto* timer = qobject_cast<QTimer*>(watched);
        return timer && !timer->isSingleShot() && timer->interval() >= kPollMs;
    }

    static constexpr int kPollMs = 100;
    std::map<std::string, int> m_latest;
};

} // namespace

double settleUntilIdle(int quietMs)
{
    EventCounter counter;
    QElapsedTimer clock;
    clock.start();
    qint64 lastBusyNs = 0;
    while (clock.nsecsElapsed() - lastBusyNs < qint64(quietMs) * 1'000'000) {
        if (clock.elapsed() > kGiveUpMs) {
            std::fputs("benchmark: the event loop never went idle; its latest events:\n", stderr);
            counter.printLatest();
            std::exit(2);
        }
        const qint64 before = counter.events;
        QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
        if (counter.events != before)
            lastBusyNs = clock.nsecsElapsed();
    }
    return double(lastBusyNs) / 1e6;
}

} // namespace korvane::bench
