#pragma once

#include <functional>

namespace korvane::bench {

// Runs `destroy` once the benchmarks are done, while the application object still
// exists: a fixture holding windows or timers must not outlive it.
void destroyBeforeApplication(std::function<void()> destroy);
// Called by main() after the benchmarks ran; the latest fixture goes first.
void destroySharedFixtures();

// The one instance of T that a program's benchmarks share, made on first use and
// destroyed by main() before the application object.
template<typename T>
T& sharedFixture()
{
    static T* const instance = [] {
        T* made = new T;
        destroyBeforeApplication([made] { delete made; });
        return made;
    }();
    return *instance;
}

} // namespace korvane::bench
