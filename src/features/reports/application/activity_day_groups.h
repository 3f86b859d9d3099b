#pragma once

#include "database/daos/activity_feed_row.h"

#include <QDate>
#include <QList>

namespace korvane {

struct ActivityDayGroup
{
    QDate day;
    QList<ActivityFeedRow> rows; // in feed order
};

// The feed's rows by local calendar day, newest day first.
QList<ActivityDayGroup> groupActivityByDay(const QList<ActivityFeedRow>& rows);

// "АП" for "Анна Петрова", "А" for "Анна", "?" for a blank name.
QString avatarInitials(const QString& name);

} // namespace korvane
