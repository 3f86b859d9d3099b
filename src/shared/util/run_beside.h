#pragma once

#include <QThreadPool>

#include <atomic>
#include <exception>
#include <future>
#include <memory>
#include <utility>

namespace korvane {

// Runs `beside` on a thread of the global pool while the caller runs `own`, and
// gives both results. If no pool thread has started `beside` by the time `own` is
// done (a busy machine, a full pool), the caller runs it itself: the two never take
// much longer than one after the other, as waiting for a new thread to be scheduled
// could. `beside` may use the caller's values: the caller returns only once it is
// done or can no longer start. An exception of either reaches the caller.
template<typename Beside, typename Own>
auto runBeside(Beside beside, Own own)
{
    using BesideResult = decltype(beside());
    struct Shared
    {
        std::atomic<bool> taken{false};
        std::promise<BesideResult> result;
    };
    const auto shared = std::make_shared<Shared>();
    std::future<BesideResult> result = shared->result.get_future();
    QThreadPool::globalInstance()->start([shared, beside]() mutable {
        if (shared->taken.exchange(true))
            return; // the caller ran it, and its values may be gone
        try {
            shared->result.set_value(beside());
        } catch (...) {
            shared->result.set_exception(std::current_exception());
        }
    });
    bool ownDone = false;
    try {
        auto ownResult = own();
        ownDone = true;
        if (!shared->taken.exchange(true))
            return std::pair{beside(), std::move(ownResult)};
        return std::pair{result.get(), std::move(ownResult)};
    } catch (...) {
        // Started on the pool: the caller's values stay until it ends.
        if (!ownDone && shared->taken.exchange(true))
            result.wait();
        throw;
    }
}

} // namespace korvane
