#pragma once

#include "shared/backend/backend_error.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

namespace korvane::test {

// Runs a backend call that must fail and gives its failure; a success fails the test.
template<typename T>
BackendError failureOf(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (const BackendError& error) {
        return error;
    }
    ADD_FAILURE() << "the call succeeded";
    return BackendError::client(QString());
}

} // namespace korvane::test
