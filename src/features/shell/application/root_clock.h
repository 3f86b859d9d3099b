#pragma once

#include <QDate>

#include <functional>
#include <memory>

namespace korvane {

// A timer of the root state; a test drives it by hand.
class RootTimer
{
public:
    virtual ~RootTimer() = default;
    virtual void start(int intervalMs, bool repeating, std::function<void()> onTimeout) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// The root state's view of time: today's local date and its timers.
class RootClock
{
public:
    virtual ~RootClock() = default;
    virtual QDate today() const = 0;
    virtual std::unique_ptr<RootTimer> createTimer() = 0;
};

// Local time and QTimer.
class SystemRootClock : public RootClock
{
public:
    QDate today() const override;
    std::unique_ptr<RootTimer> createTimer() override;
};

} // namespace korvane
