/*
 * Pairs a single-shot timer with one stored callback, which start() replaces and cancel() drops.
 */
#include "features/sync/application/one_shot_timer.h"

namespace korvane {

QtOneShotTimer::QtOneShotTimer()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        // Emptied before the call, so a callback that calls start() keeps its new one.
        if (auto callback = std::exchange(m_callback, nullptr))
            callback();
    });
}

void QtOneShotTimer::start(int delayMs, std::function<void()> callback)
{
    m_callback = std::move(callback);
    m_timer.start(delayMs);
}

void QtOneShotTimer::cancel()
{
    m_timer.stop();
    m_callback = nullptr;
}

} // namespace korvane
