#pragma once

#include <QFuture>
#include <QString>

#include <functional>
#include <optional>

namespace korvane {

// The overlay's side of its window host: "ready" shows the window, "close" ends the
// overlay, "openInApp" hands a route to the main window. Before closing or handing
// over, the flush hook gets at most kFlushTimeoutMs to finish; one flush runs at a
// time and concurrent callers share it. A missing host is ignored, except on
// close, where the application quits by itself.
class OverlayHost
{
public:
    static constexpr int kFlushTimeoutMs = 3000;

    struct Channel
    {
        std::function<void()> ready;
        std::function<void()> close;
        std::function<void(const QString& route)> openInApp;
    };

    static void setChannel(Channel channel);
    static void setFlushBeforeClose(std::function<QFuture<void>()> hook);
    // Tests shorten the wait for a hook that never finishes.
    static void setFlushTimeoutMs(int milliseconds);

    static void markReady();
    static QFuture<void> close();
    static QFuture<void> openInApp(const QString& route);

    // The flush that close() and openInApp() run first; never fails.
    static QFuture<void> runFlush();
    static bool flushInFlight();

    // Forgets the channel, the hook and any flush (between tests).
    static void reset();
};

} // namespace korvane
