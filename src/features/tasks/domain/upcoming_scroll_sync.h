#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>

#include <optional>

namespace korvane {

// The item of the upcoming feed after its last day: "Позже", whose tasks have no day
// of their own in the feed.
constexpr int kUpcomingLaterItem = 541;

// One laid-out item of the upcoming feed, as the list reports it: its index and its
// edges as fractions of the viewport's height from its top (0 the top, 1 the bottom).
struct UpcomingItemPosition
{
    int index = 0;
    double leading = 0;
    double trailing = 0;
};

// What the scroll sync knows between two scrolls.
struct UpcomingScrollSyncState
{
    QDate today;
    QDate selected;
    // A day the user chose: left alone while it is on screen, and for 3 s in any case.
    std::optional<QDate> pinned;
    QDateTime pinnedUntil;
    // Until then a scroll (one the screen made itself) changes nothing.
    QDateTime quietUntil;
};

struct UpcomingScrollDecision
{
    bool releasePin = false;
    // The day that becomes selected; none keeps the selection.
    std::optional<QDate> select;

    bool operator==(const UpcomingScrollDecision&) const = default;
};

// The item whose day the week strip shows: the one that crosses the top edge (the
// lowest-starting of those that start at the top), else the first one below it;
// -1 when nothing is laid out.
int upcomingTopItem(const QList<UpcomingItemPosition>& positions);

// How the week strip follows a scroll of the feed. A scroll by hand releases the pin
// at once; otherwise the pin holds while its day is on screen or its time lasts. The
// overdue block counts as today; "Позже" keeps whatever day was selected, so reaching
// it from the far days never jumps back to today.
UpcomingScrollDecision upcomingScrollSync(const UpcomingScrollSyncState& state,
                                          const QList<UpcomingItemPosition>& positions, const QDateTime& now,
                                          bool byHand);

} // namespace korvane
