#pragma once

#include <QMetaObject>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <variant>

namespace korvane {

// Awaits, on this thread, a coroutine that runs on another object's thread: the
// caller suspends without blocking its thread, the coroutine starts from the
// target's event loop, and its result (or exception) comes back through the event
// loop of `home`, an object of the calling thread. After close() results are
// dropped: their callers are never resumed (the caller's side is going away).
class CrossThreadCalls
{
    struct Home
    {
        std::mutex mutex;
        QObject* object = nullptr;
    };

    template<typename T>
    struct State
    {
        std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>> value;
        std::exception_ptr error;
    };

    template<typename T>
    static QCoro::Task<> runAndReturn(std::function<QCoro::Task<T>()> start, std::shared_ptr<State<T>> state,
                                      std::shared_ptr<Home> home, std::coroutine_handle<> caller)
    {
        try {
            if constexpr (std::is_void_v<T>)
                co_await start();
            else
                state->value = co_await start();
        } catch (...) {
            state->error = std::current_exception();
        }
        std::lock_guard lock(home->mutex);
        if (home->object)
            QMetaObject::invokeMethod(home->object, [caller] { caller.resume(); }, Qt::QueuedConnection);
    }

public:
    template<typename T>
    class Awaiter
    {
    public:
        Awaiter(QObject* target, std::function<QCoro::Task<T>()> start, std::shared_ptr<Home> home)
            : m_target(target)
            , m_start(std::move(start))
            , m_home(std::move(home))
            , m_state(std::make_shared<State<T>>())
        {
        }

        bool await_ready() const noexcept { return false; }

        void await_suspend(std::coroutine_handle<> caller)
        {
            QMetaObject::invokeMethod(
                m_target,
                [start = m_start, state = m_state, home = m_home, caller] { runAndReturn<T>(start, state, home, caller); },
                Qt::QueuedConnection);
        }

        T await_resume()
        {
            if (m_state->error)
                std::rethrow_exception(m_state->error);
            if constexpr (!std::is_void_v<T>)
                return std::move(*m_state->value);
        }

    private:
        QObject* m_target;
        std::function<QCoro::Task<T>()> m_start;
        std::shared_ptr<Home> m_home;
        std::shared_ptr<State<T>> m_state;
    };

    explicit CrossThreadCalls(QObject* home)
        : m_home(std::make_shared<Home>())
    {
        m_home->object = home;
    }

    void close()
    {
        std::lock_guard lock(m_home->mutex);
        m_home->object = nullptr;
    }

    // `target` must outlive the call's start on its thread.
    template<typename T>
    Awaiter<T> call(QObject* target, std::function<QCoro::Task<T>()> start) const
    {
        return Awaiter<T>(target, std::move(start), m_home);
    }

private:
    std::shared_ptr<Home> m_home;
};

} // namespace korvane
