#pragma once

#include "database/daos/activity_feed_row.h"
#include "features/reports/application/activity_event_visuals.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace korvane {

// Words one activity entry as a Russian sentence with its badge, and words the day
// headers of the feed. It reads only the row it is given. Made once per build of the
// feed, holding that moment as "now".
class ActivityEventRenderer
{
public:
    explicit ActivityEventRenderer(QDateTime now)
        : m_now(std::move(now))
    {
    }

    ActivityEventVisuals visualsFor(const ActivityFeedRow& row, bool actorIsSignedInUser,
                                    const std::optional<QString>& fallbackActorName = std::nullopt) const;

    // "Сегодня", "Вчера", or "5 марта • Среда", by calendar days from now.
    QString dayHeader(const QDate& day) const;

    // The Russian "d MMMM" (day and genitive month name), shared by the feed and the stats.
    static QString dayMonth(const QDate& day);

    static QJsonObject decodePayload(const QString& payload);

private:
    QDateTime m_now;
};

} // namespace korvane
