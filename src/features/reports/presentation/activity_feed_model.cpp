/*
 * Flattens feed rows grouped by day into one list where each day header is followed by that day's
 * entries. The wording is done once, in setRows(), so data() and item() just look up stored
 * results. Headers take up list rows too, so a row number is an index into m_items, while
 * m_entryCount counts the entries without headers.
 */
#include "features/reports/presentation/activity_feed_model.h"

#include "features/reports/application/activity_day_groups.h"
#include "features/reports/application/activity_event_renderer.h"

namespace korvane {

void ActivityFeedModel::setRows(const ActivityFeedRows& rows, const std::optional<QString>& signedInUserId,
                                const QDateTime& now, const FallbackName& fallbackName)
{
    const ActivityEventRenderer renderer(now);
    QList<ActivityFeedItem> items;
    // The extra 16 is headroom for headers; a feed spread over more days just makes the list grow.
    items.reserve(rows.size() + 16);
    for (const ActivityDayGroup& group : groupActivityByDay(rows)) {
        ActivityFeedItem header;
        header.isHeader = true;
        header.header = renderer.dayHeader(group.day);
        items.append(header);
        for (const ActivityFeedRow& row : group.rows) {
            ActivityFeedItem item;
            item.row = row;
            const auto& userId = row.entry.userId;
            // Signed out, entries without a user are one's own.
            item.isOwn = signedInUserId ? userId == signedInUserId : !userId.has_value();
            std::optional<QString> fallback;
            // A name is asked for only if the entry is someone else's, has no actor and carries a
            // non-empty user id. An empty callback is allowed.
            if (!item.isOwn && !row.actor && userId && !userId->isEmpty() && fallbackName)
                fallback = fallbackName(*userId);
            item.visuals = renderer.visualsFor(row, item.isOwn, fallback);
            if (row.actor && row.actor->displayName)
                item.avatarName = *row.actor->displayName;
            else if (row.actor && row.actor->email)
                item.avatarName = *row.actor->email;
            else
                item.avatarName = fallback.value_or(QStringLiteral("?"));
            items.append(item);
        }
    }
    // The feed is at most 500 rows and is worded afresh on each update.
    beginResetModel();
    // The swap has to stay between the begin and end calls, which tell views to drop their old
    // indexes.
    m_items = std::move(items);
    m_entryCount = static_cast<int>(rows.size());
    endResetModel();
}

int ActivityFeedModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant ActivityFeedModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const ActivityFeedItem& item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return item.isHeader ? item.header : item.visuals.plainText();
    case IsHeaderRole: return item.isHeader;
    case TaskIdRole: return item.row.entry.taskId ? QVariant(*item.row.entry.taskId) : QVariant();
    default: return {};
    }
}

} // namespace korvane
