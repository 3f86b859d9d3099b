#pragma once

#include "shared/util/async_value.h"
#include "database/daos/activity_feed_row.h"
#include "database/daos/activity_log_filter.h"
#include "database/live_query.h"
#include "shared/providers/family_provider.h"
#include "shared/providers/live_value.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

class ActivityFeedFilterNotifier;

using ActivityFeedRows = QList<ActivityFeedRow>;

// The newest feed rows under the current filter; a new filter starts a new query.
class ActivityFeed : public LiveValue<ActivityFeedRows>
{
public:
    static constexpr int kLimit = 500;

    ActivityFeed(ActivityFeedFilterNotifier& filter, std::function<std::shared_ptr<LiveQuery<ActivityFeedRows>>(
                                                         const ActivityLogFilter&)> watch);

private:
    void follow();

    ActivityFeedFilterNotifier& m_filter;
    std::function<std::shared_ptr<LiveQuery<ActivityFeedRows>>(const ActivityLogFilter&)> m_watch;
    std::shared_ptr<LiveQuery<ActivityFeedRows>> m_query;
};

// The ids of the actors whose profile this device lacks (not the signed-in user's),
// sorted and joined with ","; empty while the feed is not loaded.
QString missingActorProfilesKey(const AsyncValue<ActivityFeedRows>& feed, const std::optional<QString>& signedInUserId);

// Asks for the missing actors' profiles whenever that set of ids changes, so that
// their names appear. It lives while the activity tab watches it.
class ActorProfileFetcher : public QObject
{
    Q_OBJECT

public:
    ActorProfileFetcher(std::shared_ptr<ActivityFeed> feed, std::function<std::optional<QString>()> signedInUserId,
                        std::function<void(const QStringList&)> ensureProfiles);

    QString key() const { return m_key; }

private:
    void check();

    std::shared_ptr<ActivityFeed> m_feed;
    std::function<std::optional<QString>()> m_signedInUserId;
    std::function<void(const QStringList&)> m_ensureProfiles;
    QString m_key;
};

extern const Provider<std::shared_ptr<ActivityFeedFilterNotifier>> activityFeedFilterProvider;
extern const Provider<std::shared_ptr<ActivityFeed>> activityFeedProvider;
// Fetches the given users' profiles into the local tables; failures are swallowed.
extern const Provider<std::function<void(const QStringList&)>> ensureActorProfilesProvider;
extern const SharedProvider<ActorProfileFetcher> activityActorProfilesProvider;

} // namespace korvane
