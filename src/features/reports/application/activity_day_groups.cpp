/*
 * Splits the activity feed into calendar days for display and shortens a person's name to the
 * letters of an avatar.
 */
#include "features/reports/application/activity_day_groups.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace korvane {

QList<ActivityDayGroup> groupActivityByDay(const QList<ActivityFeedRow>& rows)
{
    QList<ActivityDayGroup> groups;
    // Maps a day to its index in groups. The indexes hold only while groups is appended to, so
    // sorting has to wait until the loop is done.
    QHash<QDate, qsizetype> placeOf;
    for (const ActivityFeedRow& row : rows) {
        const QDate day = row.entry.createdAt.date();
        auto place = placeOf.constFind(day);
        if (place == placeOf.cend()) {
            place = placeOf.insert(day, groups.size());
            groups.append({day, {}});
        }
        // Appending keeps the feed order within the day.
        groups[*place].rows.append(row);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const ActivityDayGroup& a, const ActivityDayGroup& b) { return a.day > b.day; });
    return groups;
}

QString avatarInitials(const QString& name)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(spaces, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    if (words.size() < 2)
        return words.first().left(1).toUpper();
    // Words after the second are ignored, so three names still give two letters.
    return (words[0].left(1) + words[1].left(1)).toUpper();
}

} // namespace korvane
