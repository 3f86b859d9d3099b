#include "support/bench_settle.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cstdio>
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

} // namespace korvane::bench
