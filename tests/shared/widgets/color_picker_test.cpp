/*
 * Drives the colour picker dialog as a user would, with drags, typing and clicks, and checks that
 * its square, hue slider and hex field agree on one colour. The fixture opens the dialog over an
 * active window and collects what the route reports when it finishes. A valid QVariant there
 * carries the applied colour, an invalid one means that nothing was chosen.
 */
#include "shared/theme/theme_fixture.h"
#include "shared/theme/parse_accent_hex.h"
#include "support/qt_printers.h"
#include "shared/widgets/color_picker_dialog.h"
#include "shared/widgets/hue_slider.h"
#include "shared/widgets/modal_layer.h"
#include "shared/widgets/overlay_registry.h"
#include "shared/widgets/saturation_value_square.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace korvane {
namespace {

using test::argbHex;

class ColorPickerTest : public test::KitWindowFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before its window is used. The window must then become
        // active, or the hex field could not take the keyboard focus that several tests rely on.
        KitWindowFixture::SetUp();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        route = showColorPickerDialog(&window, QColor::fromRgba(0xFF14B8A6), QStringLiteral("Свой акцентный цвет"));
        route->onFinished(&window, [this](const QVariant& value) { results.append(value); });
        dialog = window.findChild<ColorPickerDialog*>();
        // Lets pending layout events run, so the square and the slider have their final sizes
        // before a test works out positions from them.
        QApplication::processEvents();
    }

    void drag(QWidget* target, QPoint from, QPoint to)
    {
        QTest::mousePress(target, Qt::LeftButton, {}, from);
        // The move has no button of its own but reports the left one as held, which is how Qt
        // describes a drag. Sending it straight to the target delivers it even when `to` lies
        // outside, as with a grabbed mouse.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), target->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QTest::mouseRelease(target, Qt::LeftButton, {}, to);
    }

    ModalRoute* route = nullptr;
    ColorPickerDialog* dialog = nullptr;
    // Gets one entry for each finished route, in the order they finish.
    QList<QVariant> results;
};

TEST_F(ColorPickerTest, OpensOnTheStartColour)
{
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->hexField()->text(), QStringLiteral("14B8A6"));
    EXPECT_FALSE(dialog->hexField()->hasFocus());
    const HsvColor start = HsvColor::fromColor(QColor::fromRgba(0xFF14B8A6));
    const QPointF thumb = dialog->square()->thumbCentre();
    // Saturation runs left to right and value bottom to top. 14B8A6 has channels 20, 184 and 166,
    // so saturation is 164/184, about 0.89, and value 184/255, about 0.72: the thumb sits 89%
    // across and 28% down.
    EXPECT_NEAR(thumb.x(), start.saturation * dialog->square()->width(), 0.01);
    EXPECT_NEAR(thumb.y(), (1 - start.value) * dialog->square()->height(), 0.01);
    EXPECT_NEAR(dialog->square()->height(), dialog->square()->width() / 1.45, 1);
}

TEST_F(ColorPickerTest, DraggingTheSquareFollowsAndClampsAtTheEdges)
{
    SaturationValueSquare* square = dialog->square();
    drag(square, QPoint(10, 10), QPoint(square->width() + 50, -40));
    EXPECT_DOUBLE_EQ(dialog->hsv().saturation, 1.0);
    EXPECT_DOUBLE_EQ(dialog->hsv().value, 1.0);
    // The hue is kept from the start colour, so the corner is not a fixed colour and the text is
    // checked against the current one. With value 0 below, it is black whatever the hue.
    EXPECT_EQ(dialog->hexField()->text(), hexDigitsOf(dialog->currentColor()));

    drag(square, QPoint(10, 10), QPoint(-30, square->height() + 30));
    EXPECT_DOUBLE_EQ(dialog->hsv().saturation, 0.0);
    EXPECT_DOUBLE_EQ(dialog->hsv().value, 0.0);
    EXPECT_EQ(dialog->hexField()->text(), QStringLiteral("000000"));
}

TEST_F(ColorPickerTest, HueStopsShortOfWrappingToRed)
{
    HueSlider* slider = dialog->hueSlider();
    drag(slider, QPoint(20, 12), QPoint(slider->width() + 100, 12));
    // Hue 360 would be the same red as 0, so the right end stops at kMaxHue and both ends stay
    // distinct.
    EXPECT_DOUBLE_EQ(dialog->hsv().hue, HueSlider::kMaxHue);
    drag(slider, QPoint(20, 12), QPoint(-100, 12));
    EXPECT_DOUBLE_EQ(dialog->hsv().hue, 0.0);
}

TEST_F(ColorPickerTest, HexFieldRules)
{
    QLineEdit* field = dialog->hexField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("ff0000"));
    EXPECT_EQ(argbHex(dialog->currentColor()), QStringLiteral("#FFFF0000"));
    EXPECT_EQ(field->text(), QStringLiteral("ff0000")); // kept as typed

    QTest::keyClicks(field, QStringLiteral("7"));
    EXPECT_EQ(field->text(), QStringLiteral("ff0000")); // no seventh character

    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("00ff0"));
    // On the way the field also held "00f"; had that been taken as a short form, the colour would
    // now be blue.
    EXPECT_EQ(argbHex(dialog->currentColor()), QStringLiteral("#FFFF0000")); // five digits change nothing

    // While the field has focus, the slider moves the colour but not the text.
    drag(dialog->hueSlider(), QPoint(20, 12), QPoint(dialog->hueSlider()->width() / 2, 12));
    EXPECT_EQ(field->text(), QStringLiteral("00ff0"));
    // ff0000 left saturation and value at their maximum, so a new hue must show in the colour.
    // With a grey it would change nothing.
    EXPECT_NE(argbHex(dialog->currentColor()), QStringLiteral("#FFFF0000"));
}

TEST_F(ColorPickerTest, ApplyReturnsThePreviewColour)
{
    dialog->hexField()->setFocus();
    dialog->hexField()->selectAll();
    QTest::keyClicks(dialog->hexField(), QStringLiteral("4D8DFF"));
    QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("pickerApply")), Qt::LeftButton);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(argbHex(results.first().value<QColor>()), QStringLiteral("#FF4D8DFF"));
}

TEST_F(ColorPickerTest, CancelAndOutsideClickReturnNone)
{
    QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("pickerCancel")), Qt::LeftButton);
    ModalRoute* second = showColorPickerDialog(&window, Qt::red, QStringLiteral("Цвет проекта"));
    second->onFinished(&window, [this](const QVariant& value) { results.append(value); });
    // Runs the pending deferred deletions, so findChild() below cannot return a first layer that
    // is still waiting to be deleted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A point in the layer's corner, away from the panel, counts as a click outside.
    QTest::mouseClick(window.findChild<ModalLayer*>(), Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(results.size(), 2);
    EXPECT_FALSE(results[0].isValid());
    EXPECT_FALSE(results[1].isValid());
}

} // namespace
} // namespace korvane
