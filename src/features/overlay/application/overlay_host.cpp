/*
 * Runs the flush hook before the overlay closes or passes a route on, and reaches the window host
 * through replaceable callbacks. close() and openInApp() continue from runFlush(), which opens a
 * list of waiters, starts a timeout and the hook, and lets whichever ends first finish the
 * waiters. All calls share one process-wide state, and the continuations need a living
 * QCoreApplication as their context.
 */
#include "features/overlay/application/overlay_host.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPromise>
#include <QTimer>

#include <memory>
#include <utility>
#include <vector>

namespace korvane {

namespace {

struct HostState
{
    OverlayHost::Channel channel;
    std::function<QFuture<void>()> flushBeforeClose;
    // The callers waiting for the flush in flight, each with a future of its own: a
    // QFuture takes one continuation only, so one shared future would drop all but one.
    std::optional<std::vector<std::shared_ptr<QPromise<void>>>> waiters;
    int flushTimeoutMs = OverlayHost::kFlushTimeoutMs;
};

HostState& state()
{
    static HostState host;
    return host;
}

QFuture<void> joinFlush()
{
    auto waiter = std::make_shared<QPromise<void>>();
    waiter->start();
    state().waiters->push_back(waiter);
    return waiter->future();
}

QObject* context()
{
    return QCoreApplication::instance();
}

} // namespace

void OverlayHost::setChannel(Channel channel)
{
    state().channel = std::move(channel);
}

void OverlayHost::setFlushBeforeClose(std::function<QFuture<void>()> hook)
{
    state().flushBeforeClose = std::move(hook);
}

void OverlayHost::setFlushTimeoutMs(int milliseconds)
{
    state().flushTimeoutMs = milliseconds;
}

void OverlayHost::reset()
{
    // Destroying an unfinished promise cancels its future, so the continuations of callers still
    // waiting do not run.
    state() = HostState{};
}

bool OverlayHost::flushInFlight()
{
    return state().waiters.has_value();
}

QFuture<void> OverlayHost::runFlush()
{
    HostState& host = state();
    if (!host.flushBeforeClose)
        return QtFuture::makeReadyFuture();
    if (host.waiters)
        return joinFlush();

    // The list exists before the hook is called, so a hook that itself asks for a flush joins this
    // one instead of starting another.
    host.waiters.emplace();
    const QFuture<void> result = joinFlush();
    // Shared by the timeout and the hook's continuations: the first one counts, and a hook that
    // ends after its timeout leaves the waiters of a later flush alone.
    auto done = std::make_shared<bool>(false);
    auto finish = [done](const QString& failure) {
        if (*done)
            return;
        *done = true;
        if (!failure.isEmpty())
            qWarning().noquote() << "overlay flushBeforeClose failed: " + failure;
        // Emptied before the waiters finish, as a continuation may ask for a new flush.
        const auto waiters = std::exchange(state().waiters, std::nullopt);
        for (const auto& waiter : waiters.value_or(std::vector<std::shared_ptr<QPromise<void>>>{}))
            waiter->finish();
    };
    QTimer::singleShot(host.flushTimeoutMs, context(), [finish] { finish(QStringLiteral("timed out")); });
    try {
        // Both failure handlers end in finish(), so callers go on after a failed hook. A cancelled
        // future runs none of the three; the timeout ends that wait.
        host.flushBeforeClose()
            .then(context(), [finish] { finish(QString()); })
            .onFailed(context(), [finish](const std::exception& error) { finish(QString::fromUtf8(error.what())); })
            .onFailed(context(), [finish] { finish(QStringLiteral("unknown error")); });
    } catch (const std::exception& error) {
        finish(QString::fromUtf8(error.what()));
    }
    return result;
}

void OverlayHost::markReady()
{
    if (state().channel.ready)
        state().channel.ready();
}

QFuture<void> OverlayHost::close()
{
    // The channel is looked up after the flush, so a host set meanwhile is the one used.
    return runFlush().then(context(), [] {
        if (state().channel.close)
            state().channel.close();
        else
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    });
}

QFuture<void> OverlayHost::openInApp(const QString& route)
{
    return runFlush().then(context(), [route] {
        if (state().channel.openInApp)
            state().channel.openInApp(route);
    });
}

} // namespace korvane
