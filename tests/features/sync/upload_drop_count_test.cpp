#include "features/sync/application/upload_drop_count.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The sync worker reports drops from its own thread: they are counted and
// signalled on the main thread, where the count's listeners live.
TEST(UploadDropCountTest, ReportsFromAnotherThreadArriveOnTheMainThread)
{
    UploadDropCount& drops = UploadDropCount::instance();
    const int before = drops.value();
    QThread* signalledOn = nullptr;
    QObject::connect(&drops, &UploadDropCount::refused, &drops, [&] { signalledOn = QThread::currentThread(); });
    QSignalSpy counted(&drops, &UploadDropCount::changed);
    QSignalSpy refused(&drops, &UploadDropCount::refused);

    std::unique_ptr<QThread> worker(QThread::create([&drops] {
        drops.increment();
        drops.reportRefusal(QStringLiteral("tasks"), QStringLiteral("t1"));
    }));
    worker->start();
    worker->wait();
    EXPECT_EQ(drops.value(), before) << "counted on the worker's thread";

    ASSERT_TRUE(refused.wait(2000));
    EXPECT_EQ(drops.value(), before + 1);
    EXPECT_EQ(counted.size(), 1);
    EXPECT_EQ(refused.first().at(1).toString(), QStringLiteral("t1"));
    EXPECT_EQ(signalledOn, QThread::currentThread());
    QObject::disconnect(&drops, &UploadDropCount::refused, &drops, nullptr);
}

} // namespace
} // namespace korvane
