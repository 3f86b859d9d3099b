/*
 * Opens dialogs and bottom sheets in a test window and checks their size, ways of closing, focus,
 * lifetime and motion. A test passes a builder to one of the show functions; the builder receives
 * the ModalRoute that can close the modal, and the route hands the result to a callback set with
 * onFinished. openLayer() gives access to the widget on screen, whose resting geometry and panel
 * are then measured. A closed layer is deleted through a deferred delete, so tests that expect it
 * to be gone deliver those events first. OverlayRegistry is one shared instance that can close
 * whatever is open.
 */
#include "shared/theme/theme_fixture.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/modal_layer.h"
#include "shared/widgets/overlay_registry.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

namespace korvane {
namespace {

class ModalTest : public test::KitWindowFixture
{
protected:
    // Takes the last layer in child order, so a newly opened modal is found even while a closed
    // one still awaits deletion. Returns null when the window has no layer. Modals opened on
    // another top-level widget are not found here.
    ModalLayer* openLayer() const
    {
        const auto layers = window.findChildren<ModalLayer*>();
        return layers.isEmpty() ? nullptr : layers.last();
    }

    // Content of a given height whose "ok" button closes with `value`.
    static ModalBuilder content(int height, QVariant value = QStringLiteral("ok"))
    {
        // Height and value are captured by copy because the builder is run after this function has
        // returned.
        return [height, value](ModalRoute& route) {
            auto* body = new QWidget;
            body->setMinimumHeight(height);
            auto* layout = new QVBoxLayout(body);
            auto* ok = new QPushButton(QStringLiteral("ok"), body);
            ok->setObjectName(QStringLiteral("ok"));
            layout->addWidget(ok);
            // The route is captured by reference, so it has to live as long as the button can be
            // clicked. Using body as the context drops the connection together with the content.
            QObject::connect(ok, &QPushButton::clicked, body, [&route, value] { route.close(value); });
            return body;
        };
    }
};

TEST_F(ModalTest, AdaptiveModalIsASheetBelowSevenHundredAndADialogFromIt)
{
    struct Case
    {
        int width;
        ModalPresentation expected;
    };
    // 699 and 700 pin the exact switch from sheet to dialog; 390 and 1280 stand for widths well
    // away from it.
    for (const Case& c : {Case {699, ModalPresentation::Sheet}, Case {700, ModalPresentation::Dialog},
                          Case {390, ModalPresentation::Sheet}, Case {1280, ModalPresentation::Dialog}}) {
        SCOPED_TRACE(c.width);
        window.resize(c.width, 800);
        ModalRoute* route = showAdaptiveModal(&window, content(100));
        ASSERT_TRUE(openLayer());
        EXPECT_EQ(openLayer()->presentation(), c.expected);
        if (c.expected == ModalPresentation::Sheet) {
            // A sheet spans the narrow window and sits on its bottom edge.
            const QRect box = openLayer()->restingPanelGeometry();
            // The sheet takes the full window width until kSheetMaxWidth caps it.
            EXPECT_EQ(box.width(), std::min(c.width, ModalLayer::kSheetMaxWidth));
            // QRect::bottom() is top plus height minus one, so the last row of an 800 px high
            // window is 799.
            EXPECT_EQ(box.bottom(), 799);
        }
        route->dismiss();
        // Delivers the pending deletion now, so the next width starts without a leftover layer.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ModalTest, DialogKeepsToMaxWidthAndEightyFivePercentOfTheHeight)
{
    showAdaptiveModal(&window, content(100), {.isScrollControlled = false, .maxWidth = 420});
    EXPECT_LE(openLayer()->restingPanelGeometry().width(), 420);
    // The lower bound catches a panel that meets the 420 limit only by collapsing around its small
    // content.
    EXPECT_GT(openLayer()->restingPanelGeometry().width(), 300);
    OverlayRegistry::instance().closeAll();

    showAdaptiveModal(&window, content(3000));
    const QRect tall = openLayer()->restingPanelGeometry();
    // 800 * 0.85 gives 680, far less than the 3000 px the content asks for, so the cap decides the
    // height.
    EXPECT_EQ(tall.height(), int(800 * 0.85));
    // Comparing centres proves vertical centring: a 680 px panel from row 60 to 739 and the window
    // from 0 to 799 both give 399. The window is expected to be 1280 by 800 here.
    EXPECT_EQ(tall.center().y(), QRect(0, 0, 1280, 800).center().y());
}

TEST_F(ModalTest, SheetHeightIsCappedUnlessScrollControlled)
{
    window.resize(390, 844);
    showAppSheet(&window, content(3000));
    // Integer arithmetic: 844 * 9 is 7596, and dividing by 16 gives 474 with the fraction dropped.
    EXPECT_EQ(openLayer()->restingPanelGeometry().height(), 844 * 9 / 16);
    OverlayRegistry::instance().closeAll();
    AppSheetOptions tall;
    tall.isScrollControlled = true;
    showAppSheet(&window, content(3000), tall);
    // With scroll control the 9/16 cap no longer applies, and the sheet may fill the whole window
    // height.
    EXPECT_EQ(openLayer()->restingPanelGeometry().height(), 844);
}

TEST_F(ModalTest, ResultsArriveOnceAndDismissalsYieldNone)
{
    struct Case
    {
        const char* name;
        std::function<void(ModalLayer*)> act;
        QVariant expected;
    };
    // Only the button carries a value; the other ways of closing must yield an invalid QVariant.
    // The outside click is sent to the layer itself at (5, 5), a corner the centred dialog does
    // not cover.
    const Case cases[] = {
        {"button closes with value", [](ModalLayer* layer) {
             QTest::mouseClick(layer->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
         }, QStringLiteral("ok")},
        {"click outside", [](ModalLayer* layer) { QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5)); },
         QVariant()},
        {"escape", [](ModalLayer* layer) { QTest::keyClick(layer, Qt::Key_Escape); }, QVariant()},
        {"external navigation", [](ModalLayer*) { OverlayRegistry::instance().closeAll(); }, QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QObject receiver;
        QList<QVariant> results;
        ModalRoute* route = showAdaptiveModal(&window, content(100));
        // The callback is attached after the modal is shown but before anything closes it, so no
        // result can be missed.
        route->onFinished(&receiver, [&results](const QVariant& result) { results.append(result); });
        ModalLayer* layer = openLayer();
        c.act(layer);
        // The route is used here after it has already closed, so it must survive until deferred
        // deletes are delivered below.
        route->dismiss(); // a late second close changes nothing
        ASSERT_EQ(results.size(), 1);
        EXPECT_EQ(results.first(), c.expected);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(openLayer());
    }
}

TEST_F(ModalTest, AModalThatIsNotBarrierDismissibleClosesOnlyFromItsContent)
{
    AdaptiveModalOptions options;
    options.barrierDismissible = false;
    for (const int width : {500, 900}) { // a sheet, then a dialog
        SCOPED_TRACE(width);
        // Widths 500 and 900 lie on either side of the 700 breakpoint, so the same options are
        // checked in both presentations.
        window.resize(width, 700);
        QObject receiver;
        QList<QVariant> results;
        ModalRoute* route = showAdaptiveModal(&window, content(100), options);
        route->onFinished(&receiver, [&results](const QVariant& result) { results.append(result); });
        ModalLayer* layer = openLayer();
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(layer, Qt::Key_Escape);
        // An unwanted close would have reported an invalid result, so an empty list shows that
        // neither the click nor Escape ended the modal.
        EXPECT_TRUE(results.isEmpty());
        QTest::mouseClick(layer->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
        ASSERT_EQ(results.size(), 1);
        EXPECT_EQ(results.first(), QStringLiteral("ok"));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ModalTest, ThePanelFollowsItsContentGrowingAndShrinking)
{
    for (const int width : {500, 900}) {
        SCOPED_TRACE(width);
        window.resize(width, 700);
        // Filled in by the builder, which has to run before showAdaptiveModal returns because the
        // pointer is used right after.
        QWidget* extra = nullptr;
        ModalRoute* route = showAdaptiveModal(&window, [&extra](ModalRoute&) {
            auto* body = new QWidget;
            auto* layout = new QVBoxLayout(body);
            layout->addWidget(new QPushButton(QStringLiteral("ok"), body));
            extra = new QWidget(body);
            extra->setFixedHeight(120);
            // A hidden widget takes no room in a box layout, so the height measured first excludes
            // these 120 px.
            extra->hide();
            layout->addWidget(extra);
            return body;
        });
        ModalLayer* layer = openLayer();
        // Layout changes travel as posted events; without processing them the panel would still
        // have its old size when measured.
        QApplication::processEvents();
        const int before = layer->panel()->height();
        extra->show();
        QApplication::processEvents();
        // At least 120, since the layout may add spacing around the widget that has appeared.
        EXPECT_GE(layer->panel()->height(), before + 120);
        // The resting geometry must be recomputed with the content, not just the panel's height.
        EXPECT_EQ(layer->panel()->geometry(), layer->restingPanelGeometry());
        extra->hide();
        QApplication::processEvents();
        EXPECT_EQ(layer->panel()->height(), before);
        route->dismiss();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ModalTest, FocusStaysInsideTheOpenModal)
{
    auto* behind = new QPushButton(QStringLiteral("behind"), &window);
    behind->show();
    window.activateWindow();
    // hasFocus() is true only in the active window, so the focus checks mean nothing until
    // activation is confirmed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    showAdaptiveModal(&window, content(100));
    auto* ok = openLayer()->findChild<QPushButton*>(QStringLiteral("ok"));
    EXPECT_TRUE(ok->hasFocus());
    // Asks for focus directly on a widget behind the modal; the button inside must still hold it
    // afterwards.
    behind->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(ok->hasFocus());
    OverlayRegistry::instance().closeAll();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Once the modal is closed and deleted, the same request must succeed, which shows that the
    // focus guard went with it.
    behind->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(behind->hasFocus());
}

TEST_F(ModalTest, ResultIsDroppedWhenTheReceiverIsGone)
{
    int calls = 0;
    auto receiver = std::make_unique<QObject>();
    ModalRoute* route = showAppSheet(&window, content(100));
    route->onFinished(receiver.get(), [&calls](const QVariant&) { ++calls; });
    // Destroys the receiver before the close, so the callback must be dropped along with the
    // object it was registered for.
    receiver.reset();
    route->close(QStringLiteral("late"));
    EXPECT_EQ(calls, 0);
}

TEST_F(ModalTest, ClosingTheWindowAnswersWithNone)
{
    QObject receiver;
    QList<QVariant> results;
    // A separate top-level widget, because the test destroys it with the sheet still open and the
    // fixture's window has to stay. The receiver is declared outside it and survives to take the
    // answer.
    auto other = std::make_unique<QWidget>();
    other->resize(800, 600);
    other->show();
    ModalRoute* route = showAppSheet(other.get(), content(100));
    route->onFinished(&receiver, [&results](const QVariant& result) { results.append(result); });
    other.reset();
    ASSERT_EQ(results.size(), 1);
    EXPECT_FALSE(results.first().isValid());
}

// Content may keep its route as long as it lives (a reference, an event filter that
// asks it), however the modal ends.
TEST_F(ModalTest, TheRouteOutlivesItsContent)
{
    const struct
    {
        const char* name;
        bool windowCloses;
    } cases[] = {{"the window closes under it", true}, {"closed from its content", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QObject probe;
        // Stays empty until the content is destroyed, then records whether the route still existed
        // at that moment. This keeps "not destroyed yet" apart from "route already gone".
        std::optional<bool> routeWhenContentWent;
        auto other = std::make_unique<QWidget>();
        other->resize(800, 600);
        other->show();
        ModalRoute* route = showModalDialog(other.get(), [&](ModalRoute& shown) {
            auto* body = new QWidget;
            body->setMinimumHeight(100);
            // The QPointer turns null if the route dies first, so the handler can ask about it
            // without touching a dead object. The probe is the context because it outlives the
            // content.
            QObject::connect(body, &QObject::destroyed, &probe, [&routeWhenContentWent, watched = QPointer(&shown)] {
                routeWhenContentWent = !watched.isNull();
            });
            return body;
        });
        if (c.windowCloses)
            other.reset();
        else
            route->close();
        // The wait also runs the event loop, which a close through the route may need before the
        // content is deleted. It ends as soon as the value is set; 20 seconds is only the limit.
        ASSERT_TRUE(QTest::qWaitFor([&] { return routeWhenContentWent.has_value(); }, 20'000));
        EXPECT_TRUE(*routeWhenContentWent);
    }
}

TEST_F(ModalTest, RegistryClosesNestedModalsAndMenus)
{
    showAppSheet(&window, content(100));
    showModalDialog(&window, content(100));
    QMenu menu(&window);
    menu.addAction(QStringLiteral("Пункт"));
    menu.popup(QPoint(10, 10)); // tracked as it opens
    // The sheet, the dialog and the menu count one each, though the menu was never registered by
    // the test.
    EXPECT_EQ(OverlayRegistry::instance().openCount(), 3);
    OverlayRegistry::instance().closeAll(&window);
    EXPECT_EQ(OverlayRegistry::instance().openCount(), 0);
    // The menu lives on the stack, so closing it may hide it but must not delete it.
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(ModalTest, SheetMotionFollowsTheReducedMotionSetting)
{
    window.resize(390, 844);
    showAppSheet(&window, content(200));
    // Reduced: in place at once.
    EXPECT_EQ(openLayer()->panel()->geometry(), openLayer()->restingPanelGeometry());
    OverlayRegistry::instance().closeAll();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(openLayer());

    // Has to come before the sheet is shown, so that its opening is animated.
    AppMotion::setReducedOverride(false);
    showAppSheet(&window, content(200));
    // Animated: starts below its resting place and slides up.
    EXPECT_GT(openLayer()->panel()->y(), openLayer()->restingPanelGeometry().y());
    // Compares the whole rectangle, so the slide must end exactly at the resting place.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return openLayer()->panel()->geometry() == openLayer()->restingPanelGeometry(); }, 20000));
}

} // namespace
} // namespace korvane
