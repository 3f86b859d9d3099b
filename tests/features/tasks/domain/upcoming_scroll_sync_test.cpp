/*
 * Checks which day the upcoming list should select as it scrolls. One table feeds item positions
 * to upcomingTopItem, which picks the item at the top edge; the other adds the selection, pin and
 * quiet time and expects a decision from upcomingScrollSync. The time is passed in as kNow, so
 * expiry is tested without waiting.
 */
#include "features/tasks/domain/upcoming_scroll_sync.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

const QDate kToday(2026, 12, 14);
const QDateTime kNow(kToday, QTime(12, 0));

QDate day(int offset)
{
    return kToday.addDays(offset);
}

// Item 0 is the overdue block, item i the day i − 1 days after today.
UpcomingItemPosition item(int index, double leading, double trailing)
{
    return {index, leading, trailing};
}

TEST(UpcomingScrollSync, TheTopItemIsTheOneCrossingTheTopEdge)
{
    // Positions are measured from the top edge at 0, negative above it. An item ending exactly at
    // 0 is gone, and one reaching only 0.001 below gives way to the item starting there. The last
    // case lists item 5 before item 4 and still expects 4, so list order does not matter.
    const struct
    {
        const char* name;
        QList<UpcomingItemPosition> positions;
        // -1 stands for no item, since 0 is the overdue block.
        int top;
    } cases[] = {
        {"nothing laid out", {}, -1},
        {"one item across the edge", {item(3, -0.4, 0.2), item(4, 0.2, 0.7)}, 3},
        {"the lowest-starting of those at the edge", {item(1, -1.2, -0.5), item(2, -0.5, 0.001), item(3, 0.001, 0.4)}, 3},
        {"scrolled out items do not count", {item(1, -0.9, 0), item(2, 0.1, 0.5)}, 2},
        {"nothing at the edge: the first below", {item(5, 0.3, 0.6), item(4, 0.05, 0.3)}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(upcomingTopItem(c.positions), c.top);
    }
}

TEST(UpcomingScrollSync, DecisionsOfAScroll)
{
    const QDateTime soon = kNow.addMSecs(500);
    const QDateTime past = kNow.addMSecs(-1);
    // Today is selected, nothing is pinned and both time limits are empty; the other states are
    // copies that change only what their case is about.
    const UpcomingScrollSyncState plain{kToday, kToday, std::nullopt, {}, {}};
    UpcomingScrollSyncState pinnedFar = plain;
    pinnedFar.selected = day(20);
    pinnedFar.pinned = day(20);
    pinnedFar.pinnedUntil = kNow.addSecs(2);
    // The day stays pinned although its time ran out a millisecond ago. Expiry alone does not
    // release it: the day must also be off screen.
    UpcomingScrollSyncState pinExpired = pinnedFar;
    pinExpired.pinnedUntil = past;
    UpcomingScrollSyncState quiet = plain;
    quiet.quietUntil = soon;
    UpcomingScrollSyncState quietAndPinned = pinnedFar;
    quietAndPinned.quietUntil = soon;
    UpcomingScrollSyncState farSelected = plain;
    // The last day before "Позже": day 539 is item 540.
    farSelected.selected = day(539);

    // Day 20 is item 21; "Позже" is item 541.
    const QList<UpcomingItemPosition> atDay3 = {item(4, -0.1, 0.3), item(5, 0.3, 0.8)};
    const QList<UpcomingItemPosition> atDay20 = {item(21, -0.2, 0.5), item(22, 0.5, 1.2)};
    const QList<UpcomingItemPosition> day20Below = {item(18, -0.3, 0.4), item(19, 0.4, 0.9), item(20, 0.9, 1.4)};
    const QList<UpcomingItemPosition> atOverdue = {item(0, -0.5, 0.4), item(1, 0.4, 0.9)};
    const QList<UpcomingItemPosition> atLater = {item(kUpcomingLaterItem, -0.3, 0.9)};
    const QList<UpcomingItemPosition> lastDayThenLater = {item(540, -0.6, 0.1), item(kUpcomingLaterItem, 0.1, 1.1)};

    const struct
    {
        const char* name;
        UpcomingScrollSyncState state;
        QList<UpcomingItemPosition> positions;
        bool byHand;
        // An empty decision keeps both the pin and the selection. Releasing with no day to select
        // is a separate outcome, expected when a hand scroll falls inside the quiet time.
        UpcomingScrollDecision expected;
    } cases[] = {
        {"nothing laid out", plain, {}, false, {}},
        {"the day at the top becomes selected", plain, atDay3, false, {false, day(3)}},
        {"the selected day at the top: nothing to do", farSelected, {item(540, -0.1, 0.5)}, false, {}},
        {"the overdue block counts as today", farSelected, atOverdue, false, {false, kToday}},
        {"a pinned day on screen holds", pinnedFar, day20Below, false, {}},
        {"a pinned day off screen holds for its time", pinnedFar, atDay3, false, {}},
        {"a pinned day off screen after its time is released", pinExpired, atDay3, false, {true, day(3)}},
        {"a pinned day still on screen after its time holds", pinExpired, atDay20, false, {}},
        {"a hand scroll releases the pin at once", pinnedFar, day20Below, true, {true, day(17)}},
        {"a hand scroll inside the quiet time releases the pin only", quietAndPinned, atDay3, true, {true, std::nullopt}},
        {"the screen's own scroll changes nothing", quiet, atDay3, false, {}},
        {"after the quiet time it follows again", UpcomingScrollSyncState{kToday, kToday, std::nullopt, {}, past}, atDay3,
         false, {false, day(3)}},
        {"'Позже' at the top keeps the far day", farSelected, atLater, false, {}},
        {"'Позже' at the top keeps a nearer day too", plain, atLater, true, {}},
        {"the last day crossing the edge above 'Позже' is selected", plain, lastDayThenLater, false, {false, day(539)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For the hand scroll over a pin, item 18 is at the top, so day 18 − 1 = 17 is selected
        // even though the pin had two seconds left.
        const UpcomingScrollDecision decision = upcomingScrollSync(c.state, c.positions, kNow, c.byHand);
        EXPECT_EQ(decision.releasePin, c.expected.releasePin);
        EXPECT_EQ(decision.select, c.expected.select);
    }
}

} // namespace
} // namespace korvane
