/*
 * Checks a bounded list of visited places with a forward list beside it. Stepping back moves a
 * place to the forward list, and the push that follows with the same location must count as that
 * step, so the forward list survives. A push of a different place empties it.
 */
#include "features/navigation/application/mobile_nav_history.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(MobileNavHistoryTest, KeepsTheLastThirtyAndIgnoresRepeats)
{
    MobileNavHistory history;
    // The 31st push goes past the limit of 30, so the oldest places drop off the front and p2 to
    // p31 remain.
    for (int i = 1; i <= 31; ++i)
        history.push(QStringLiteral("/projects/p%1").arg(i));
    ASSERT_EQ(history.entries().size(), 30);
    EXPECT_EQ(history.entries().first(), QStringLiteral("/projects/p2"));
    EXPECT_EQ(history.entries().last(), QStringLiteral("/projects/p31"));

    history.popPrevious();
    history.push(QStringLiteral("/projects/p30")); // the router records the location it went to
    EXPECT_EQ(history.forwardEntries(), QStringList{QStringLiteral("/projects/p31")});
    // An empty location is ignored. Taken as a new place, it would have dropped /projects/p31 from
    // the forward list.
    history.push(QString());
    EXPECT_EQ(history.forwardEntries().size(), 1);
}

TEST(MobileNavHistoryTest, BackThenForwardReturnsAndANewPlaceDropsForward)
{
    MobileNavHistory history;
    EXPECT_FALSE(history.popPrevious().has_value());
    EXPECT_EQ(history.entries(), QStringList{QStringLiteral("/today")});

    history.push(QStringLiteral("/inbox"));
    history.push(QStringLiteral("/search"));
    EXPECT_EQ(history.popPrevious(), QStringLiteral("/inbox"));
    history.push(QStringLiteral("/inbox"));
    EXPECT_EQ(history.takeForward(), QStringLiteral("/search"));
    EXPECT_FALSE(history.takeForward().has_value());

    // takeForward has put /search back on the entries by itself, without a push. Otherwise this
    // step would return /today.
    EXPECT_EQ(history.popPrevious(), QStringLiteral("/inbox"));
    history.push(QStringLiteral("/habits"));
    EXPECT_TRUE(history.forwardEntries().isEmpty());

    // Puts /habits on the forward list, so the reset has something to clear in both lists.
    history.popPrevious();
    history.resetTo();
    EXPECT_EQ(history.entries(), QStringList{QStringLiteral("/today")});
    EXPECT_TRUE(history.forwardEntries().isEmpty());
}

} // namespace
} // namespace korvane
