#include "shared/backend/keychain_thread.h"

#include <QCoreApplication>
#include <QThread>

#include <mutex>

namespace korvane {

namespace {

struct RunningThread
{
    QThread thread;
    // The object the work is queued to: it lives on the thread.
    QObject context;
};

std::mutex threadMutex;
RunningThread* running = nullptr;
bool ended = false;

void endKeychainThread()
{
    const std::lock_guard lock(threadMutex);
    ended = true;
    if (!running)
        return;
    // A job still waiting for the store stays unanswered: its answer would arrive on
    // this thread's event loop, which is over.
    running->thread.quit();
    running->thread.wait();
    delete running;
    running = nullptr;
}

// The running thread, started when first asked for; none once the application has ended.
RunningThread* runningThread()
{
    const std::lock_guard lock(threadMutex);
    if (running || ended || !QCoreApplication::instance())
        return running;
    running = new RunningThread;
    running->thread.setObjectName(QStringLiteral("keychain"));
    running->context.moveToThread(&running->thread);
    running->thread.start();
    qAddPostRoutine(endKeychainThread);
    return running;
}

} // namespace

void KeychainThread::run(std::function<void()> work)
{
    if (RunningThread* thread = runningThread())
        QMetaObject::invokeMethod(&thread->context, std::move(work), Qt::QueuedConnection);
    else
        work();
}

} // namespace korvane
