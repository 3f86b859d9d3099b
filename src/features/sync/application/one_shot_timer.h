#pragma once

#include <QTimer>

#include <functional>
#include <memory>

namespace korvane {

// A single pending callback after a delay; a new start replaces the old one. Tests
// put a manual clock behind it.
class OneShotTimer
{
public:
    virtual ~OneShotTimer() = default;
    virtual void start(int delayMs, std::function<void()> callback) = 0;
    virtual void cancel() = 0;
};

class QtOneShotTimer : public OneShotTimer
{
public:
    QtOneShotTimer();
    void start(int delayMs, std::function<void()> callback) override;
    void cancel() override;

private:
    QTimer m_timer;
    std::function<void()> m_callback;
};

} // namespace korvane
