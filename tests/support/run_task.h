#pragma once

#include <qcoro/qcorotask.h>

#include <exception>

namespace korvane::test {

// Runs a task to its end and rethrows what it threw. (Waiting on a task that
// throws directly never returns with this QCoro version, so the failure is caught
// inside a wrapping task first.)
template<typename Task>
void runTask(Task task)
{
    std::exception_ptr failure;
    auto wrapper = [](Task inner, std::exception_ptr* failure) -> QCoro::Task<> {
        try {
            co_await std::move(inner);
        } catch (...) {
            *failure = std::current_exception();
        }
    };
    QCoro::waitFor(wrapper(std::move(task), &failure));
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace korvane::test
