#pragma once

#include "features/reports/application/activity_event_visuals.h"
#include "features/reports/application/activity_feed_providers.h"

#include <QAbstractListModel>
#include <QDateTime>

#include <functional>
#include <optional>

namespace korvane {

// One line of the feed list: a day header or an entry.
struct ActivityFeedItem
{
    bool isHeader = false;
    QString header;
    ActivityFeedRow row;
    ActivityEventVisuals visuals;
    bool isOwn = false;
    QString avatarName; // the name the initials come from
};

// The feed as a flat list of day headers and entries, worded once per feed update.
class ActivityFeedModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        ItemRole = Qt::UserRole + 1,
        IsHeaderRole,
        TaskIdRole,
    };

    using FallbackName = std::function<std::optional<QString>(const QString& userId)>;

    using QAbstractListModel::QAbstractListModel;

    // `now` words "Сегодня" and "Вчера"; `fallbackName` names actors without a profile.
    void setRows(const ActivityFeedRows& rows, const std::optional<QString>& signedInUserId, const QDateTime& now,
                 const FallbackName& fallbackName);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const ActivityFeedItem& item(int row) const { return m_items.at(row); }
    int entryCount() const { return m_entryCount; }

private:
    QList<ActivityFeedItem> m_items;
    int m_entryCount = 0;
};

} // namespace korvane
