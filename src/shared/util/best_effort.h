#pragma once

#include <QDebug>
#include <QFuture>
#include <QUnhandledException>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace korvane {

namespace detail {

inline void logBestEffortFailure(const std::exception_ptr& failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const QUnhandledException& e) {
        // QtConcurrent wraps what a worker threw; log the original.
        if (e.exception())
            logBestEffortFailure(e.exception());
        else
            qWarning() << "best-effort job failed with an unhandled exception";
    } catch (const std::exception& e) {
        qWarning() << "best-effort job failed:" << e.what();
    } catch (...) {
        qWarning() << "best-effort job failed with a non-standard exception";
    }
}

template<typename T>
struct IsQFuture : std::false_type
{
};

template<typename T>
struct IsQFuture<QFuture<T>> : std::true_type
{
    using ValueType = T;
};

} // namespace detail

// Runs a side job that must never break the main action: any exception is logged
// and swallowed. Returns the action's value, or nothing when it failed; a void
// action returns nothing either way.
template<typename Action>
auto tryBestEffortSync(Action&& action)
{
    using Result = std::invoke_result_t<Action>;
    if constexpr (std::is_void_v<Result>) {
        try {
            std::forward<Action>(action)();
        } catch (...) {
            detail::logBestEffortFailure(std::current_exception());
        }
    } else {
        try {
            return std::optional<Result>(std::forward<Action>(action)());
        } catch (...) {
            detail::logBestEffortFailure(std::current_exception());
            return std::optional<Result>();
        }
    }
}

// The asynchronous form: the action returns a QFuture<T>. A failure thrown at once,
// carried by the future, or a cancelled future all end in an empty result, so the
// returned future never fails. A QFuture<void> action yields a QFuture<void>.
//
// The continuation takes the finished future and reads it inside try/catch rather
// than chaining onFailed(): on Qt 6.4 cancelling a future that has a then().onFailed()
// chain attached crashes.
template<typename Action>
auto tryBestEffort(Action&& action)
{
    using Future = std::invoke_result_t<Action>;
    static_assert(detail::IsQFuture<Future>::value, "tryBestEffort takes an action returning a QFuture");
    using T = typename detail::IsQFuture<Future>::ValueType;

    if constexpr (std::is_void_v<T>) {
        QFuture<void> started;
        try {
            started = std::forward<Action>(action)();
        } catch (...) {
            detail::logBestEffortFailure(std::current_exception());
            return QtFuture::makeReadyFuture();
        }
        return started
            .then([](QFuture<void> finished) {
                try {
                    finished.waitForFinished(); // rethrows what the job threw
                } catch (...) {
                    detail::logBestEffortFailure(std::current_exception());
                }
            })
            .onCanceled([] {});
    } else {
        QFuture<T> started;
        try {
            started = std::forward<Action>(action)();
        } catch (...) {
            detail::logBestEffortFailure(std::current_exception());
            return QtFuture::makeReadyFuture(std::optional<T>());
        }
        return started
            .then([](QFuture<T> finished) {
                try {
                    return std::optional<T>(finished.result());
                } catch (...) {
                    detail::logBestEffortFailure(std::current_exception());
                    return std::optional<T>();
                }
            })
            .onCanceled([] { return std::optional<T>(); });
    }
}

} // namespace korvane
