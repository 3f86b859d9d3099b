/*
 * Decides how the week strip follows the feed, from the positions and state passed in, and keeps
 * nothing between calls. upcomingScrollSync settles the pin first, then the quiet time, and only
 * then asks upcomingTopItem which day to show. The result can release the pin without choosing a
 * day, so a caller must apply each part on its own.
 */
#include "features/tasks/domain/upcoming_scroll_sync.h"

#include "features/tasks/domain/upcoming_feed_rules.h"

namespace korvane {

namespace {

bool isOnScreen(const QList<UpcomingItemPosition>& positions, int item)
{
    for (const UpcomingItemPosition& position : positions) {
        if (position.index == item && position.trailing > 0 && position.leading < 1)
            return true;
    }
    return false;
}

} // namespace

int upcomingTopItem(const QList<UpcomingItemPosition>& positions)
{
    const UpcomingItemPosition* crossing = nullptr;
    const UpcomingItemPosition* below = nullptr;
    for (const UpcomingItemPosition& position : positions) {
        if (position.trailing <= 0)
            continue;
        // The 0.001 allows for rounding at the edge. With item 3 ending at 0.0005 and item 4
        // starting there, both qualify, and the larger leading picks item 4.
        if (position.leading <= 0.001 && (!crossing || position.leading > crossing->leading))
            crossing = &position;
        if (!below || position.leading < below->leading)
            below = &position;
    }
    if (crossing)
        return crossing->index;
    return below ? below->index : -1;
}

UpcomingScrollDecision upcomingScrollSync(const UpcomingScrollSyncState& state,
                                          const QList<UpcomingItemPosition>& positions, const QDateTime& now,
                                          bool byHand)
{
    UpcomingScrollDecision decision;
    if (positions.isEmpty())
        return decision;
    if (state.pinned) {
        if (byHand) {
            decision.releasePin = true;
        } else {
            if (isOnScreen(positions, upcomingItemOfDate(*state.pinned, state.today)))
                return decision;
            // An invalid time counts as run out.
            if (state.pinnedUntil.isValid() && state.pinnedUntil > now)
                return decision;
            decision.releasePin = true;
        }
    }
    if (state.quietUntil.isValid() && state.quietUntil > now)
        return decision;
    const int top = upcomingTopItem(positions);
    if (top < 0 || top >= kUpcomingLaterItem)
        return decision;
    // Items 0 and 1 both give today; item 4 gives today plus 3 days.
    const QDate day = top == 0 ? state.today : state.today.addDays(top - 1);
    if (day != state.selected)
        decision.select = day;
    return decision;
}

} // namespace korvane
