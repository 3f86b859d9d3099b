#pragma once

#include <QThreadPool>

#include <memory>
#include <utility>

namespace korvane {

// Frees what another thread allocated (an answer read off this thread) on a pool
// thread. A thread hands its next blocks out of those it freed last: freed here, they
// would be the blocks this thread's next copies take, and whatever it keeps of those
// would hold pages of the reading thread's heap resident.
template<typename T>
void letGoElsewhere(T value)
{
    QThreadPool::globalInstance()->start([held = std::make_shared<T>(std::move(value))]() mutable { held.reset(); });
}

} // namespace korvane
