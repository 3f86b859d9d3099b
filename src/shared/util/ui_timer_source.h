#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace korvane {

// Starts one-shot timers on the UI thread. Destroying the returned handle cancels the
// timer. Tests install a fake that they advance by hand.
class UiTimerSource
{
public:
    virtual ~UiTimerSource() = default;
    virtual std::unique_ptr<QObject> startOneShot(int ms, std::function<void()> callback) = 0;

    // The source in force (the real QTimer one unless a test replaced it).
    static UiTimerSource& current();
    static void setCurrent(UiTimerSource* source);
};

} // namespace korvane
