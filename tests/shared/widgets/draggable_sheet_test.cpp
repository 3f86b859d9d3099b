/*
 * Checks the sheet that can be dragged between a minimum and a maximum share of the window's
 * height. A test opens it through showAppSheet(), moves it with dragBy() or the grip, ends the
 * drag with release() and then compares the frame's share with the panel's height in pixels. Sizes
 * are shares throughout, so the fixed window height turns them into exact pixel counts. Except in
 * the last test, the sheet is expected at its place without waiting for an animation.
 */
#include "shared/theme/theme_fixture.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/draggable_sheet_frame.h"
#include "shared/widgets/modal_layer.h"
#include "shared/widgets/sheet_grip.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <cmath>

namespace korvane {
namespace {

constexpr int kHeight = 844;

class DraggableSheetTest : public test::KitWindowFixture
{
protected:
    void SetUp() override
    {
        KitWindowFixture::SetUp();
        window.resize(390, kHeight);
    }

    // A sheet whose content is far taller than the window.
    ModalRoute* open(DraggableSheetSizes sizes, bool barrierDismissible = true)
    {
        AppSheetOptions options;
        options.draggable = sizes;
        options.barrierDismissible = barrierDismissible;
        ModalRoute* route = showAppSheet(
            &window,
            [](ModalRoute&) {
                auto* tall = new QWidget;
                // Taller than any window used here, so a sheet that grew with its content would
                // fail the height checks.
                tall->setMinimumHeight(3000);
                return tall;
            },
            options);
        QApplication::processEvents();
        return route;
    }

    // Finds the first frame under the window, so a test that opens several sheets must have the
    // closed one deleted before it opens the next.
    DraggableSheetFrame* frame() const { return window.findChild<DraggableSheetFrame*>(); }

    int panelHeight() const { return window.findChild<ModalLayer*>()->panel()->height(); }

    // Rounds to whole pixels: a share of 0.7 of 844 is 590.8, so the panel is 591 high.
    static int heightOf(double share, int windowHeight = kHeight) { return int(std::round(windowHeight * share)); }
};

// Initial share, minimum, maximum, and whether a drag may close the sheet.
const DraggableSheetSizes kRange{0.7, 0.4, 0.95, true};

TEST_F(DraggableSheetTest, OpensAtItsInitialShareNeverAboveTheMaximum)
{
    struct Case
    {
        DraggableSheetSizes sizes;
        double opened;
    };
    const Case cases[] = {
        {kRange, 0.7},
        {{0.99, 0.4, 0.95, true}, 0.95}, // an initial size above the range opens at its top
        {{0.2, 0.4, 0.95, true}, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizes.initial);
        QPointer<ModalRoute> route = open(c.sizes);
        ASSERT_TRUE(frame());
        EXPECT_DOUBLE_EQ(frame()->size(), c.opened);
        // The tall content scrolls inside; the sheet does not grow to fit it.
        EXPECT_EQ(panelHeight(), heightOf(c.opened));
        // QRect::bottom() is the last row inside the rectangle, hence the 1 taken off for a panel
        // that touches the window's lower edge.
        EXPECT_EQ(window.findChild<ModalLayer*>()->panel()->geometry().bottom(), kHeight - 1);
        route->dismiss();
        QApplication::processEvents();
        // processEvents() need not run deferred deletions when called outside an event loop, so
        // they are sent by hand. The next pass then finds its own sheet and not this one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DraggableSheetTest, ReleaseSettlesWithinTheRangeOrCloses)
{
    struct Case
    {
        const char* what;
        double dragTo;   // share of the height the pointer drags the sheet to
        double velocity; // px/s at release, downward positive
        bool closesByDrag;
        bool closed;
        // Read only when the sheet stays open; rows that close it carry 0.
        double settled;
    };
    // The 700 and 701 rows pin the fling limit from both sides: the speed must be above 700 to
    // count.
    const Case cases[] = {
        {"up past the maximum stops at it", 1.3, 0, true, false, 0.95},
        {"mid-range stays where let go", 0.55, 0, true, false, 0.55},
        {"exactly at the minimum stays", 0.4, 0, true, false, 0.4},
        {"slow release under the minimum closes", 0.35, 0, true, true, 0},
        {"an upward fling under the minimum keeps it open", 0.35, -350, true, false, 0.4},
        {"a fling down closes from any height", 0.9, 701, true, true, 0},
        {"700 px/s is no fling", 0.9, 700, true, false, 0.9},
        {"without drag-to-close the drag stops at the minimum", 0.2, 0, false, false, 0.4},
        {"without drag-to-close a fling goes to the minimum", 0.9, 2000, false, false, 0.4},
        {"dragged to nothing is gone before the release", 0.0, -2000, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DraggableSheetSizes sizes = kRange;
        sizes.closesByDrag = c.closesByDrag;
        QPointer<ModalRoute> route = open(sizes);
        DraggableSheetFrame* sheet = frame();
        ASSERT_TRUE(sheet);
        // Positive is downwards, and each sheet starts at 0.7. For 0.35 the drag is 0.35 * 844 =
        // 295.4 px down; for 1.3 it is 506.4 px up, far past the maximum.
        sheet->dragBy((0.7 - c.dragTo) * kHeight);
        if (!sheet->isDismissing())
            EXPECT_LE(panelHeight(), heightOf(0.95));
        // Also called when the drag has already begun closing the sheet. The fast upward release
        // in the last row must not bring it back.
        sheet->release(c.velocity);
        QApplication::processEvents();
        // The route may be deleted by now, so a null pointer counts as closed. `sheet` is used
        // again only if the sheet stayed open.
        EXPECT_EQ(!route || route->isClosed(), c.closed);
        if (!c.closed) {
            EXPECT_NEAR(sheet->size(), c.settled, 1e-9);
            EXPECT_EQ(panelHeight(), heightOf(c.settled));
            route->dismiss();
        }
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DraggableSheetTest, ASheetThatMustBeAnsweredNeverClosesByDrag)
{
    QPointer<ModalRoute> route = open(kRange, false);
    // kRange allows closing by drag, but a barrier that cannot be dismissed overrules it. The drag
    // would reach 0.2 and the release is a fling, yet the sheet ends at its minimum.
    frame()->dragBy(0.5 * kHeight);
    frame()->release(5000);
    QApplication::processEvents();
    ASSERT_TRUE(route);
    EXPECT_FALSE(route->isClosed());
    EXPECT_DOUBLE_EQ(frame()->size(), 0.4);
}

TEST_F(DraggableSheetTest, ClosesOnceAndIgnoresDragsWhileClosing)
{
    QPointer<ModalRoute> route = open(kRange);
    int finished = 0;
    QObject::connect(route, &ModalRoute::finished, &window, [&] { ++finished; });
    DraggableSheetFrame* sheet = frame();
    sheet->release(900);
    // The second release and requestClose() come before any event is processed, while the first
    // close is under way; `finished` must still be emitted once.
    sheet->release(900);
    sheet->requestClose();
    const double before = sheet->size();
    sheet->dragBy(-200);
    EXPECT_EQ(sheet->size(), before);
    QApplication::processEvents();
    EXPECT_EQ(finished, 1);
}

TEST_F(DraggableSheetTest, AWindowResizeKeepsTheShare)
{
    open(kRange);
    frame()->dragBy(-0.2 * kHeight); // to 0.9
    frame()->release(0);
    for (const int height : {600, 1000}) {
        SCOPED_TRACE(height);
        window.resize(390, height);
        QApplication::processEvents();
        EXPECT_NEAR(frame()->size(), 0.9, 1e-9);
        // The share is kept, not the pixels: 0.9 gives 540 of 600 and 900 of 1000.
        EXPECT_EQ(panelHeight(), heightOf(0.9, height));
        EXPECT_EQ(window.findChild<ModalLayer*>()->panel()->geometry().bottom(), height - 1);
    }
}

TEST_F(DraggableSheetTest, TheGripFollowsThePointer)
{
    open(kRange);
    SheetGrip* grip = frame()->grip();
    ASSERT_TRUE(grip->isVisible());
    const QPoint start = grip->rect().center();
    QTest::mousePress(grip, Qt::LeftButton, {}, start);
    // Upwards by a tenth of the window; the grip moves with the sheet's top, so the
    // pointer's place is given relative to where it was pressed.
    QTest::mouseMove(grip, start - QPoint(0, kHeight / 10));
    // The integer division gives 84 px, and 84/844 is about 0.0995, so the share is about 0.7995.
    // That is why the check after the release allows 0.001 around 0.8.
    EXPECT_NEAR(frame()->size(), 0.7 + (kHeight / 10) / double(kHeight), 1e-9);
    QTest::mouseRelease(grip, Qt::LeftButton, {}, start - QPoint(0, kHeight / 10));
    QApplication::processEvents();
    EXPECT_NEAR(frame()->size(), 0.8, 0.001);
    EXPECT_EQ(panelHeight(), heightOf(frame()->size()));
}

TEST_F(DraggableSheetTest, WithMotionTheReleaseEasesToItsPlace)
{
    // Turns motion on for this test, so the release starts an animation and the size has to be
    // waited for.
    AppMotion::setReducedOverride(false);
    // Closing by drag is off, so the fling heads for the minimum of 0.4 instead of dismissing the
    // sheet.
    open({0.7, 0.4, 0.95, false});
    frame()->release(2000);
    EXPECT_GT(frame()->size(), 0.6) << "no jump while motion is on";
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(frame()->size() - 0.4) < 1e-9; }, 20000));
    EXPECT_EQ(panelHeight(), heightOf(0.4));
}

} // namespace
} // namespace korvane
