#include "shared/util/text_address_map.h"
#include "features/display/domain/text_table.h"
#include "support/qt_printers.h"
#include "support/test_values.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

using test::freshCopy;

// Grown one key at a time from empty: every key found by a copy of its text, texts
// that begin one another kept apart, and the empty text a key like any other.
TEST(TextTable, FindsEveryKeyByItsTextAfterGrowing)
{
    TextTable table;
    QStringList keys{QString(), QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("Ab")};
    for (int i = 0; i < 500; ++i)
        keys << QStringLiteral("ключ %1").arg(i);
    for (int i = 0; i < keys.size(); ++i)
        table.insert(keys.at(i), TextTable::hashOf(keys.at(i)), quint32(i));
    EXPECT_EQ(table.size(), size_t(keys.size()));
    QList<TaskEntry> tasks;
    std::vector<qsizetype> positions;
    for (int i = 0; i < keys.size(); ++i) {
        const QString copy = freshCopy(keys.at(i));
        EXPECT_EQ(table.find(copy, TextTable::hashOf(copy)), quint32(i)) << keys.at(i).toStdString();
        TaskEntry task;
        task.title = copy;
        tasks << task;
        positions.push_back(tasks.size() - 1);
    }
    TaskEntry unknown;
    unknown.title = QStringLiteral("ключ 500");
    tasks << unknown;
    positions.push_back(tasks.size() - 1);
    std::vector<quint64> hashes;
    const std::vector<quint32> values = table.findAll(tasks, positions, &TaskEntry::title, &hashes);
    for (size_t i = 0; i + 1 < values.size(); ++i)
        ASSERT_EQ(values[i], quint32(i));
    EXPECT_EQ(values.back(), TextTable::kMissing);
    EXPECT_EQ(hashes.back(), TextTable::hashOf(unknown.title));

    table.clear();
    EXPECT_EQ(table.find(keys.at(1), TextTable::hashOf(keys.at(1))), TextTable::kMissing);
}

// Put in all at once, a text given twice is found with its first value; a copy of a
// text, at another address, is not found.
TEST(TextAddressMap, InsertAllKeepsTheTextsAndTheFirstValue)
{
    const QString first = QStringLiteral("Позвонить маме");
    const QString second = QStringLiteral("Купить хлеб");
    TextAddressMap<quint32> map;
    map.insertAll({{&first, 1}, {&second, 2}, {&first, 3}});
    ASSERT_NE(map.find(first), nullptr);
    EXPECT_EQ(*map.find(first), 1u);
    EXPECT_EQ(*map.find(second), 2u);
    EXPECT_EQ(map.find(freshCopy(first)), nullptr);
}

// Over borrowed texts the map grows past its first table one text at a time, finds
// each by its address and length, and not a copy or a beginning at the same address.
TEST(TextAddressMap, BorrowedTextsAreFoundByAddressAfterGrowing)
{
    QStringList texts;
    for (int i = 0; i < 300; ++i)
        texts << QStringLiteral("метка %1").arg(i);
    BorrowedTextAddressMap<int> map;
    EXPECT_EQ(map.find(texts.first()), nullptr);
    for (int i = 0; i < texts.size(); ++i)
        map.insert(texts.at(i), i);
    EXPECT_EQ(map.size(), size_t(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        ASSERT_NE(map.find(texts.at(i)), nullptr) << i;
        EXPECT_EQ(*map.find(texts.at(i)), i);
    }
    EXPECT_EQ(map.find(freshCopy(texts.at(7))), nullptr);
    EXPECT_EQ(map.find(QString::fromRawData(texts.at(7).constData(), 3)), nullptr);
    map.clear();
    EXPECT_EQ(map.find(texts.at(7)), nullptr);
}

} // namespace
