#include "shared/widgets/wrap_layout.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(WrapLayoutTest, WrapsOntoRowsAndCentresItemsInTheirRow)
{
    QWidget host;
    auto* wrap = new WrapLayout(&host, 12);
    QList<QWidget*> items;
    for (QSize size : {QSize(100, 40), QSize(100, 36), QSize(100, 40)}) {
        auto* item = new QWidget(&host);
        item->setFixedSize(size);
        wrap->addWidget(item);
        items.append(item);
    }
    // Two fit in 220 (100 + 12 + 100), the third wraps.
    EXPECT_EQ(wrap->heightForWidth(220), 40 + 12 + 40);
    wrap->setGeometry(QRect(0, 0, 220, 92));
    EXPECT_EQ(items[0]->geometry(), QRect(0, 0, 100, 40));
    EXPECT_EQ(items[1]->geometry(), QRect(112, 2, 100, 36)); // level with its 40 px neighbour
    EXPECT_EQ(items[2]->geometry(), QRect(0, 52, 100, 40));
    // Wide enough for all three: one row.
    EXPECT_EQ(wrap->heightForWidth(400), 40);
}

} // namespace
} // namespace korvane
