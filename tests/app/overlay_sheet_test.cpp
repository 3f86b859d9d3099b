#include "features/overlay/presentation/overlay_sheet.h"
#include "shared/theme/app_motion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The overlay's sheet in a window of its own: a 200 px card at the bottom of a
// 400 px window, its close counted.
class OverlaySheetTest : public testing::Test
{
protected:
    OverlaySheetTest() { AppMotion::setReducedOverride(false); }
    ~OverlaySheetTest() override { AppMotion::setReducedOverride(std::nullopt); }

    OverlaySheet* makeSheet(OverlaySheet::Options options = {})
    {
        auto* content = new QWidget;
        content->setFixedHeight(200 - (options.handle ? OverlaySheet::kHandleStripHeight : 0));
        auto* sheet = new OverlaySheet(content, options, [this] { ++closes; }, &window);
        sheet->setGeometry(0, 0, 500, 400);
        return sheet;
    }

    bool settled(OverlaySheet& sheet) { return QTest::qWaitFor([&] { return !sheet.isAnimating(); }, 5000); }

    static void mouse(QWidget* target, QEvent::Type type, QPoint at)
    {
        QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    QWidget window;
    int closes = 0;
};

TEST_F(OverlaySheetTest, TheDragOfTheHandleClosesPastTheDistanceOrOnAFlickAndElseSpringsBack)
{
    struct Case
    {
        const char* name;
        double drag;
        double speed;
        bool closes;
    };
    const Case cases[] = {
        {"121 px, slowly", 121, 0, true},
        {"100 px, slowly", 100, 100, false},
        {"120 px exactly", 120, 0, false},
        {"a short fast flick", 20, 701, true},
        {"a flick upward", 150, -800, true},
        {"dragged above its place", -50, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closes = 0;
        OverlaySheet* sheet = makeSheet();
        sheet->open();
        ASSERT_TRUE(settled(*sheet));
        sheet->dragBy(c.drag);
        // The card follows at once, never above its place.
        EXPECT_EQ(sheet->offset(), std::max(0.0, c.drag));
        EXPECT_EQ(sheet->cardGeometry().top(), 200 + int(std::max(0.0, c.drag)));
        sheet->release(c.speed);
        EXPECT_EQ(sheet->isClosing(), c.closes);
        if (c.closes) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return closes == 1; }, 5000));
        } else {
            ASSERT_TRUE(settled(*sheet));
            EXPECT_EQ(sheet->offset(), 0);
            EXPECT_EQ(closes, 0);
        }
        delete sheet;
    }
}

TEST_F(OverlaySheetTest, ItSlidesInAndClosesOnceWithTheCallSoonAfterTheCloseBegan)
{
    OverlaySheet* sheet = makeSheet();
    sheet->open();
    // From fully below its place.
    EXPECT_GE(sheet->offset(), 200);
    EXPECT_TRUE(sheet->isAnimating());
    ASSERT_TRUE(settled(*sheet));
    EXPECT_EQ(sheet->offset(), 0);

    QElapsedTimer clock;
    clock.start();
    sheet->close();
    sheet->close();
    sheet->dragBy(50);
    sheet->release(1000);
    EXPECT_EQ(closes, 0); // not at once: the slide has begun
    ASSERT_TRUE(QTest::qWaitFor([&] { return closes > 0; }, 5000));
    EXPECT_GE(clock.elapsed(), OverlaySheet::kCloseCallDelayMs - 20);
    ASSERT_TRUE(settled(*sheet));
    EXPECT_GE(sheet->cardGeometry().top(), 400); // out of sight
    QTest::qWait(OverlaySheet::kExitMs);
    EXPECT_EQ(closes, 1);
}

TEST_F(OverlaySheetTest, UnderReducedMotionNothingSlides)
{
    AppMotion::setReducedOverride(true);
    OverlaySheet* sheet = makeSheet();
    sheet->open();
    EXPECT_FALSE(sheet->isAnimating());
    EXPECT_EQ(sheet->offset(), 0);
    sheet->dragBy(80);
    sheet->release(0);
    EXPECT_FALSE(sheet->isAnimating());
    EXPECT_EQ(sheet->offset(), 0);
    sheet->close();
    EXPECT_FALSE(sheet->isAnimating());
    ASSERT_TRUE(QTest::qWaitFor([&] { return closes == 1; }, 5000));
}

TEST_F(OverlaySheetTest, APressAroundTheCardClosesAndOneOnItDoesNot)
{
    OverlaySheet* sheet = makeSheet();
    sheet->open();
    ASSERT_TRUE(settled(*sheet));
    mouse(sheet, QEvent::MouseButtonPress, QPoint(250, 300)); // on the card
    EXPECT_FALSE(sheet->isClosing());
    mouse(sheet, QEvent::MouseButtonPress, QPoint(250, 100)); // above it
    EXPECT_TRUE(sheet->isClosing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return closes == 1; }, 5000));
}

TEST_F(OverlaySheetTest, ThePointerDragsOnlyByTheHandleStrip)
{
    OverlaySheet* sheet = makeSheet();
    sheet->open();
    ASSERT_TRUE(settled(*sheet));
    QWidget* card = sheet->findChild<QWidget*>(QStringLiteral("overlaySheetCard"));
    ASSERT_NE(card, nullptr);

    // Below the strip the content gets the press: no drag.
    mouse(card, QEvent::MouseButtonPress, QPoint(250, OverlaySheet::kHandleStripHeight + 10));
    mouse(card, QEvent::MouseMove, QPoint(250, OverlaySheet::kHandleStripHeight + 90));
    EXPECT_FALSE(sheet->isDragging());
    EXPECT_EQ(sheet->offset(), 0);
    mouse(card, QEvent::MouseButtonRelease, QPoint(250, OverlaySheet::kHandleStripHeight + 90));

    // In the strip: the card follows the pointer. The card moves with it, so each
    // step is given where the pointer now is on the moved card.
    mouse(card, QEvent::MouseButtonPress, QPoint(250, 10));
    EXPECT_TRUE(sheet->isDragging());
    mouse(card, QEvent::MouseMove, QPoint(250, 70));
    EXPECT_EQ(sheet->offset(), 60);
    QTest::qWait(150); // a pause before letting go: no fling
    mouse(card, QEvent::MouseButtonRelease, QPoint(250, 10));
    EXPECT_FALSE(sheet->isClosing());
    ASSERT_TRUE(settled(*sheet));
    EXPECT_EQ(sheet->offset(), 0);

    // A sheet without a handle (the task sheet drags itself) does not drag.
    OverlaySheet::Options none;
    none.handle = false;
    OverlaySheet* plain = makeSheet(none);
    plain->open();
    ASSERT_TRUE(settled(*plain));
    QWidget* plainCard = plain->findChild<QWidget*>(QStringLiteral("overlaySheetCard"));
    mouse(plainCard, QEvent::MouseButtonPress, QPoint(250, 10));
    EXPECT_FALSE(plain->isDragging());
}

} // namespace
} // namespace korvane
