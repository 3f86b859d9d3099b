#include "features/projects/domain/section_slots.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A few ids are walked, many are hashed: both must answer alike.
TEST(SectionSlotsTest, AnswersAlikeWhetherWalkedOrHashed)
{
    for (const int count : {0, 1, 24, 25, 60}) {
        SCOPED_TRACE(count);
        SectionSlots slots;
        for (int i = 0; i < count; ++i)
            slots.add(QStringLiteral("section-%1").arg(i));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(slots.indexOf(QStringLiteral("section-%1").arg(i)), i);
        EXPECT_EQ(slots.indexOf(QStringLiteral("section-x")), -1);
        EXPECT_EQ(slots.indexOf(QString()), -1);
        // A repeated id answers with its last place.
        slots.add(QStringLiteral("section-0"));
        EXPECT_EQ(slots.indexOf(QStringLiteral("section-0")), count);
    }
}

} // namespace
} // namespace korvane
