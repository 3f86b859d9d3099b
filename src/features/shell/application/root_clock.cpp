/*
 * Backs the root state's clock with the system's local date and one QTimer for each timer handed
 * out.
 */
#include "features/shell/application/root_clock.h"

#include <QTimer>

namespace korvane {

namespace {

class QtRootTimer : public RootTimer
{
public:
    void start(int intervalMs, bool repeating, std::function<void()> onTimeout) override
    {
        m_timer.stop();
        // Stopping keeps the old connection, so it is dropped here: without this a restart would
        // run the previous callback as well as the new one.
        QObject::disconnect(&m_timer, nullptr, nullptr, nullptr);
        m_timer.setInterval(intervalMs);
        m_timer.setSingleShot(!repeating);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(onTimeout));
        m_timer.start();
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

QDate SystemRootClock::today() const
{
    return QDate::currentDate();
}

std::unique_ptr<RootTimer> SystemRootClock::createTimer()
{
    return std::make_unique<QtRootTimer>();
}

} // namespace korvane
