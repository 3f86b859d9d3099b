#include "shared/widgets/detached_drag.h"
#include "shared/widgets/retire_widget.h"
#include "support/run_on_platform.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// What a live change lets go of while a drag's own loop runs (the platform's, on the
// `minimal` platform): the source and what holds it stay until the drag has ended,
// work that waits for the drag runs after it, and the drag itself belongs to the
// window, so it outlives any part of it deleted meanwhile.
TEST(DetachedDragTest, WhatHoldsTheSourceOutlivesTheDragsLoop)
{
    if (!test::continueOnPlatform(QStringLiteral("minimal")))
        return;
    QWidget window;
    window.resize(400, 300);
    auto* holder = new QWidget(&window);
    holder->setGeometry(0, 0, 200, 200);
    auto* source = new QWidget(holder);
    source->setGeometry(10, 10, 100, 100);
    auto* bystander = new QWidget(&window);
    bystander->setGeometry(220, 0, 100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPointer<QWidget> watchedHolder(holder);
    const QPointer<QWidget> watchedSource(source);
    const QPointer<QWidget> watchedBystander(bystander);

    QDrag* drag = newDetachedDrag(source);
    EXPECT_EQ(drag->parent(), &window);
    EXPECT_EQ(drag->source(), source);
    drag->setMimeData(new QMimeData);
    const QPointer<QDrag> watchedDrag(drag);
    bool inLoop = false;
    bool sourceLivedThroughTheChange = false;
    int ranAfter = 0;
    QTimer::singleShot(0, &window, [&] {
        inLoop = holdsRunningDrag(holder) && holdsRunningDrag(source) && !holdsRunningDrag(bystander);
        retireWidget(holder);
        retireWidget(bystander);
        runAfterDrag(&window, [&] { ++ranAfter; });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        sourceLivedThroughTheChange = watchedSource && watchedHolder && watchedHolder->isHidden() && watchedDrag;
        EXPECT_FALSE(watchedBystander) << "what holds no part of the drag goes as before";
        EXPECT_EQ(ranAfter, 0);
        const QPoint away = window.mapToGlobal(QPoint(300, 250));
        QMouseEvent move(QEvent::MouseMove, QPoint(300, 250), away, Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&window, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPoint(300, 250), away, Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(&window, &release);
    });
    runDetachedDrag(drag, Qt::MoveAction);
    EXPECT_TRUE(inLoop) << "the drag's loop did not run";
    EXPECT_TRUE(sourceLivedThroughTheChange);
    EXPECT_TRUE(watchedSource) << "still there for the handler that ran the drag";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watchedHolder && ranAfter == 1 && !watchedDrag; }));
    EXPECT_FALSE(holdsRunningDrag(&window));
}

} // namespace
} // namespace korvane
