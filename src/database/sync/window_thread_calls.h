#pragma once

#include "database/sync/cross_thread_calls.h"
#include "database/sync/sync_upload_error.h"

#include <functional>
#include <type_traits>

namespace korvane {

// How the sync worker runs work on the window's thread: the work starts from the
// window's event loop and is awaited on the worker without blocking either thread.
// Work that reaches the window after the connection it was started for was closed
// there fails instead of running, so nothing the window has let go of is used. The
// calls carry copies of what they need, never this object.
class WindowThreadCalls
{
public:
    // `context`: an object of the window's thread that outlives the worker's thread.
    // `stillConnected` is read on the window's thread.
    WindowThreadCalls(QObject* context, std::function<bool()> stillConnected, const CrossThreadCalls& calls)
        : m_context(context)
        , m_stillConnected(std::move(stillConnected))
        , m_calls(&calls)
    {
    }

    template<typename T>
    QCoro::Task<T> run(std::function<QCoro::Task<T>()> start) const
    {
        std::function<QCoro::Task<T>()> guarded = [stillConnected = m_stillConnected, start = std::move(start)] {
            if (!stillConnected())
                throw SyncUploadError(0, QStringLiteral("the sync connection was closed"));
            return start();
        };
        if constexpr (std::is_void_v<T>)
            co_await m_calls->call(m_context, std::move(guarded));
        else
            co_return co_await m_calls->call(m_context, std::move(guarded));
    }

private:
    QObject* m_context;
    std::function<bool()> m_stillConnected;
    const CrossThreadCalls* m_calls;
};

} // namespace korvane
