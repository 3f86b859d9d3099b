#include "features/tasks/presentation/place_tile.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Arrows move the choice as a click would, within the ends; a screen reader hears
// the chosen segment.
TEST(SegmentControlTest, ArrowsPickLikeClicksAndTheChoiceIsSpoken)
{
    SegmentControl control({QStringLiteral("Активные"), QStringLiteral("Выполненные"), QStringLiteral("Все")});
    control.resize(360, 36);
    QSignalSpy picked(&control, &SegmentControl::picked);
    EXPECT_EQ(control.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(control.accessibleName(), QStringLiteral("Активные"));

    const struct
    {
        Qt::Key key;
        int current;
        int signals;
    } steps[] = {
        {Qt::Key_Left, 0, 0}, // already first: nothing
        {Qt::Key_Right, 1, 1},
        {Qt::Key_End, 2, 2},
        {Qt::Key_Right, 2, 2}, // already last: nothing
        {Qt::Key_Home, 0, 3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        QTest::keyClick(&control, step.key);
        EXPECT_EQ(control.current(), step.current);
        EXPECT_EQ(picked.size(), step.signals);
    }
    control.setCurrent(1);
    EXPECT_EQ(control.accessibleName(), QStringLiteral("Выполненные"));
}

} // namespace
} // namespace korvane
