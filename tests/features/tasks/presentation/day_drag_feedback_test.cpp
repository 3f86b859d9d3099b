#include "features/tasks/presentation/day_drag_feedback.h"

#include <QImage>

#include <gtest/gtest.h>

namespace korvane::test {

// The card carried to a day trails the pointer: nothing of it (shadow included) is
// drawn round the point under the pointer, so the day there stays in sight, yet it
// starts close by, below and to the right. Wide rows give a card of label size.
TEST(DayDragFeedbackTest, TheCardTrailsThePointerAndLeavesTheDayUnderItVisible)
{
    const struct {
        const char* name;
        int rowWidth;
        qreal dpr;
        int cardWidth;
    } cases[] = {
        {"phone row", 342, 1.0, 320},
        {"wide row", 900, 1.0, 320},
        {"narrow row, high density", 240, 2.0, 240},
    };
    TaskEntry task;
    task.title = QStringLiteral("Подготовить квартальный отчёт для руководства");
    task.priority = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dayDragCardWidth(c.rowWidth), c.cardWidth);
        const QImage picture = dayDragFeedback(task, c.rowWidth, c.dpr).toImage();
        const QPoint hot = dayDragHotSpot();
        const int margin = dayDragFeedbackMargin();
        const QRect card(margin, margin, c.cardWidth, 20);
        for (int y = 0; y <= hot.y() + 3; ++y) {
            for (int x = 0; x <= hot.x() + 3; ++x)
                ASSERT_EQ(qAlpha(picture.pixel(int(x * c.dpr), int(y * c.dpr))), 0) << x << "," << y;
        }
        EXPECT_GT(qAlpha(picture.pixel(int((card.left() + 20) * c.dpr), int((card.top() + 10) * c.dpr))), 200);
        const QPoint offset = card.topLeft() - hot;
        EXPECT_GT(offset.x(), 0);
        EXPECT_GT(offset.y(), 0);
        EXPECT_LE(offset.x() + offset.y(), 32) << "the card stays by the pointer";
    }
}

} // namespace korvane::test
