#pragma once

#include <QEventLoop>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>

namespace korvane::test {

namespace detail {

struct AwaitState
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
};

template<typename T>
QCoro::Task<> runToEnd(QCoro::Task<T> task, AwaitState* state, std::optional<T>* result)
{
    try {
        *result = co_await std::move(task);
    } catch (...) {
        state->failure = std::current_exception();
    }
    state->done = true;
    state->loop.quit();
}

inline QCoro::Task<> runToEnd(QCoro::Task<> task, AwaitState* state)
{
    try {
        co_await std::move(task);
    } catch (...) {
        state->failure = std::current_exception();
    }
    state->done = true;
    state->loop.quit();
}

} // namespace detail

// Runs a coroutine to its end in a nested event loop and gives its value, or
// rethrows what it threw (QCoro::waitFor would wait forever on a throw).
template<typename T>
T await(QCoro::Task<T> task)
{
    detail::AwaitState state;
    if constexpr (std::is_void_v<T>) {
        detail::runToEnd(std::move(task), &state);
        if (!state.done)
            state.loop.exec();
        if (state.failure)
            std::rethrow_exception(state.failure);
    } else {
        std::optional<T> result;
        detail::runToEnd(std::move(task), &state, &result);
        if (!state.done)
            state.loop.exec();
        if (state.failure)
            std::rethrow_exception(state.failure);
        return std::move(*result);
    }
}

} // namespace korvane::test
