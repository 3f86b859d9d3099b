#pragma once

#include <functional>

namespace korvane {

// The thread every conversation with the desktop credential store runs on. The
// store's library talks to it in several steps, each one run from the event loop of
// the thread that started the job: on the window's thread each step waited until the
// window's own work let that loop run, so reading the stored session at start took
// the store's answer plus all the work done meanwhile. One thread for the whole
// process (the library queues its jobs on the thread of its first one), started on
// first use and ended with the application.
class KeychainThread
{
public:
    // Runs `work` on the thread's event loop; at once on this thread when there is no
    // application (yet or any more).
    static void run(std::function<void()> work);
};

} // namespace korvane
