/*
 * Hands out one-shot timers from the installed source, or from a QTimer-backed one when none is
 * installed.
 */
#include "shared/util/ui_timer_source.h"

#include <QTimer>

namespace korvane {

namespace {

class QtTimerSource : public UiTimerSource
{
public:
    std::unique_ptr<QObject> startOneShot(int ms, std::function<void()> callback) override
    {
        auto timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        // The timer is its own context, so the callback cannot fire once the handle is deleted.
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(callback));
        timer->start(ms);
        return timer;
    }
};

// Not owned: it must outlive its installation; null restores the QTimer source.
UiTimerSource* installed = nullptr;

} // namespace

UiTimerSource& UiTimerSource::current()
{
    static QtTimerSource system;
    return installed ? *installed : system;
}

void UiTimerSource::setCurrent(UiTimerSource* source)
{
    installed = source;
}

} // namespace korvane
