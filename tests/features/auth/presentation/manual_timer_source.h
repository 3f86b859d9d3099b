#pragma once

#include "shared/widgets/ui_timer_source.h"

#include <QObject>
#include <QPointer>

#include <vector>

namespace korvane::test {

// A UI timer source whose clock moves only when the test advances it. Installed for
// its lifetime.
class ManualTimerSource : public UiTimerSource
{
public:
    ManualTimerSource() { UiTimerSource::setCurrent(this); }
    ~ManualTimerSource() override { UiTimerSource::setCurrent(nullptr); }

    std::unique_ptr<QObject> startOneShot(int ms, std::function<void()> callback) override
    {
        auto handle = std::make_unique<QObject>();
        m_timers.push_back({m_now + ms, QPointer<QObject>(handle.get()), std::move(callback)});
        return handle;
    }

    // Fires, in time order, every live timer due within `ms`.
    void advance(int ms)
    {
        const qint64 end = m_now + ms;
        for (;;) {
            auto next = m_timers.end();
            for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
                if (it->handle && it->due <= end && (next == m_timers.end() || it->due < next->due))
                    next = it;
            }
            if (next == m_timers.end())
                break;
            m_now = next->due;
            std::function<void()> callback = std::move(next->callback);
            m_timers.erase(next);
            callback();
        }
        m_now = end;
    }

private:
    struct Timer
    {
        qint64 due;
        QPointer<QObject> handle;
        std::function<void()> callback;
    };
    qint64 m_now = 0;
    std::vector<Timer> m_timers;
};

} // namespace korvane::test
