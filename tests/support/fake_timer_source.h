/*
 * Keeps a virtual clock that moves only in advance(), which runs the due callbacks in time order.
 * A timer belongs to whoever holds the returned handle: destroying it cancels the callback, though
 * the entry stays queued until its time comes.
 */
#pragma once

#include "shared/util/ui_timer_source.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace korvane::test {

// Timers that fire only when the test advances the clock. Installed for its lifetime.
class FakeTimerSource : public UiTimerSource
{
public:
    FakeTimerSource() { UiTimerSource::setCurrent(this); }
    ~FakeTimerSource() override { UiTimerSource::setCurrent(nullptr); }

    std::unique_ptr<QObject> startOneShot(int ms, std::function<void()> callback) override
    {
        auto handle = std::make_unique<QObject>();
        m_pending.push_back({m_now + ms, QPointer<QObject>(handle.get()), std::move(callback)});
        return handle;
    }

    void advance(qint64 ms)
    {
        const qint64 until = m_now + ms;
        // The earliest timer is looked up afresh each round because callbacks may start more: in
        // advance(100) from 0, a timer due at 30 that starts one of 50 ms gets that fired too, at
        // 80.
        while (true) {
            auto next = std::min_element(m_pending.begin(), m_pending.end(),
                                         [](const Pending& a, const Pending& b) { return a.due < b.due; });
            if (next == m_pending.end() || next->due > until)
                break;
            // Taken out before the call, since a callback that starts a timer may reallocate the
            // vector.
            Pending fired = std::move(*next);
            m_pending.erase(next);
            m_now = fired.due;
            if (fired.handle)
                fired.callback();
        }
        m_now = until;
    }

private:
    struct Pending
    {
        qint64 due;
        QPointer<QObject> handle; // gone: cancelled
        std::function<void()> callback;
    };
    qint64 m_now = 0;
    std::vector<Pending> m_pending;
};

} // namespace korvane::test
