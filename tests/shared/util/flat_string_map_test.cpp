#include "shared/util/flat_string_map.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(FlatStringMap, FindsEveryKeyKeepsTheFirstValueAndGrowsPastItsEstimate)
{
    QStringList keys;
    for (int i = 0; i < 500; ++i)
        keys << QStringLiteral("5f0c2a1e-%1-задача").arg(i);
    keys << QString() << QStringLiteral("5f0c2a1e-7-задача"); // empty, and a repeat of key 7
    FlatStringMap<int> map(4); // far fewer than stored: it must grow
    for (int i = 0; i < keys.size(); ++i)
        map.tryEmplace(keys.at(i), i);
    for (int i = 0; i < 500; ++i) {
        const QString probe = QStringLiteral("5f0c2a1e-%1-задача").arg(i); // same text, other storage
        ASSERT_NE(map.find(probe), nullptr) << i;
        EXPECT_EQ(*map.find(probe), i);
    }
    ASSERT_NE(map.find(QStringLiteral("")), nullptr);
    EXPECT_EQ(*map.find(QString()), 500);
    EXPECT_EQ(map.find(QStringLiteral("5f0c2a1e-500-задача")), nullptr);
    EXPECT_EQ(map.find(QStringLiteral("5f0c2a1e-1-задач")), nullptr);
}

} // namespace
} // namespace korvane
