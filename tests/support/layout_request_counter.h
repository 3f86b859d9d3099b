#pragma once

#include "support/event_counter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace korvane::test {

// Counts the layout requests any object receives while it is installed: an idle
// window that keeps asking to be laid out again burns a processor core.
class LayoutRequestCounter : public EventCounter
{
public:
    LayoutRequestCounter()
        : EventCounter(QEvent::LayoutRequest)
    {
    }
};

// Idleness is measured over a window of time: the event loop runs for that long.
inline void runEventLoopFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace korvane::test
