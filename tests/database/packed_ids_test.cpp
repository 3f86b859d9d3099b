#include "database/packed_ids.h"
#include "database/uuid.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Every id comes back as the text appended, in its place: the ids packed into 16
// bytes and the ones kept as text, mixed.
TEST(PackedIdsTest, GivesBackEachIdAsItWasAppended)
{
    const QString made = newUuid();
    const QStringList ids{
        made,
        QStringLiteral("3f2a9c1e-7b4d-4e8f-a1c2-0d9e8f7a6b5c"),
        // An upper-case or braced UUID reads back as another text: kept as it is.
        QStringLiteral("3F2A9C1E-7B4D-4E8F-A1C2-0D9E8F7A6B5C"),
        QStringLiteral("{3f2a9c1e-7b4d-4e8f-a1c2-0d9e8f7a6b5c}"),
        // The all-zero UUID is the one that marks a text: kept as text itself.
        QStringLiteral("00000000-0000-0000-0000-000000000000"),
        QStringLiteral("t1"),
        QString(),
        QStringLiteral("3f2a9c1e-7b4d-4e8f-a1c2-0d9e8f7a6b5"),
        QStringLiteral("задача"),
        made,
    };
    PackedIds packed;
    for (const QString& id : ids)
        packed.append(id);

    ASSERT_EQ(packed.size(), ids.size());
    for (qsizetype i = 0; i < ids.size(); ++i)
        EXPECT_EQ(packed.at(i), ids.at(i)) << i;
    EXPECT_EQ(packed.toList(), ids);
    EXPECT_EQ(packed.mid(4, 3), ids.mid(4, 3));
    EXPECT_EQ(packed.mid(8, 4), ids.mid(8));
    EXPECT_TRUE(packed.mid(10, 4).isEmpty());
    EXPECT_TRUE(PackedIds().toList().isEmpty());
}

} // namespace
} // namespace korvane
