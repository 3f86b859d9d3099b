/*
 * Keeps the activity feed in step with its filter and requests the profiles of actors the feed
 * cannot name. A filter change makes ActivityFeed swap its live query; its new rows make
 * ActorProfileFetcher recompute the set of missing ids, and a changed set triggers a fetch. The
 * providers at the end wire these objects to the database, the signed-in user and the backend.
 */
#include "features/reports/application/activity_feed_providers.h"

#include "database/daos/activity_log_dao.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/application/current_user.h"
#include "features/reports/application/activity_feed_filter_notifier.h"
#include "features/reports/application/actor_profile_fetch.h"
#include "shared/backend/backend_client.h"
#include "database/database_providers.h"

#include <QSet>

#include <algorithm>

namespace korvane {

ActivityFeed::ActivityFeed(ActivityFeedFilterNotifier& filter,
                           std::function<std::shared_ptr<LiveQuery<ActivityFeedRows>>(const ActivityLogFilter&)> watch)
    : m_filter(filter)
    , m_watch(std::move(watch))
{
    QObject::connect(&m_filter, &ActivityFeedFilterNotifier::changed, this, [this] { follow(); });
    follow();
}

// Moves the feed to a query for the current filter. It runs once from the constructor and again on
// each filter change.
void ActivityFeed::follow()
{
    // The old query may still be held elsewhere; once disconnected, a late answer from it cannot
    // overwrite the new filter's rows.
    if (m_query)
        QObject::disconnect(m_query.get(), nullptr, this, nullptr);
    m_query = m_watch(m_filter.filter().toLogFilter());
    // The lambda below captures a raw pointer because the connection belongs to the query: a
    // shared_ptr in it would make the query keep itself alive.
    LiveQuery<ActivityFeedRows>* query = m_query.get();
    QObject::connect(query, &LiveQueryBase::changed, this, [this, query] { setValue(query->value()); });
    // The previous rows stay until the new query answers.
    if (!query->value().isLoading())
        setValue(query->value());
    else
        query->invalidate();
}

// Rows without a user id, with a known actor or by the signed-in user are skipped. Rows by u2, u1
// and u2 again give "u1,u2".
QString missingActorProfilesKey(const AsyncValue<ActivityFeedRows>& feed, const std::optional<QString>& signedInUserId)
{
    if (!feed.hasData())
        return {};
    QSet<QString> ids;
    for (const ActivityFeedRow& row : feed.value()) {
        const auto& userId = row.entry.userId;
        if (!userId || userId->isEmpty() || row.actor || (signedInUserId && *userId == *signedInUserId))
            continue;
        ids.insert(*userId);
    }
    // A QSet has no fixed order; sorting makes equal sets give equal keys, which check() relies
    // on.
    QStringList sorted(ids.cbegin(), ids.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted.join(QLatin1Char(','));
}

// The feed may already hold rows, so the constructor checks once itself and does not wait for a
// signal. A change of signed-in user matters too, as it changes whose id is left out.
ActorProfileFetcher::ActorProfileFetcher(std::shared_ptr<ActivityFeed> feed,
                                         std::function<std::optional<QString>()> signedInUserId,
                                         std::function<void(const QStringList&)> ensureProfiles)
    : m_feed(std::move(feed))
    , m_signedInUserId(std::move(signedInUserId))
    , m_ensureProfiles(std::move(ensureProfiles))
{
    connect(m_feed.get(), &LiveValueBase::changed, this, &ActorProfileFetcher::check);
    connect(&signedInUserChanges(), &SignedInUserChanges::changed, this, &ActorProfileFetcher::check);
    check();
}

void ActorProfileFetcher::check()
{
    const QString key = missingActorProfilesKey(m_feed->value(), m_signedInUserId());
    // The feed changes far more often than the set of missing ids, so an unchanged key ends here.
    // A fetch that brought nothing is therefore not repeated until the key changes.
    if (key == m_key)
        return;
    // Stored before the request, so a check() set off during the call sees the new key and does
    // not ask again.
    m_key = key;
    if (!key.isEmpty() && m_ensureProfiles)
        m_ensureProfiles(key.split(QLatin1Char(',')));
}

const Provider<std::shared_ptr<ActivityFeedFilterNotifier>> activityFeedFilterProvider{
    "activityFeedFilterProvider", [](ProviderScope&) { return std::make_shared<ActivityFeedFilterNotifier>(); }};

const Provider<std::shared_ptr<ActivityFeed>> activityFeedProvider{
    "activityFeedProvider", [](ProviderScope& scope) {
        ActivityLogDao* dao = scope.read(activityLogDaoProvider);
        return std::make_shared<ActivityFeed>(*scope.read(activityFeedFilterProvider),
                                              [dao](const ActivityLogFilter& filter) {
                                                  return dao->watchFeed(ActivityFeed::kLimit, filter);
                                              });
    }};

const Provider<std::function<void(const QStringList&)>> ensureActorProfilesProvider{
    "ensureActorProfilesProvider", [](ProviderScope& scope) -> std::function<void(const QStringList&)> {
        // The returned function may outlive the database; a QPointer does not own it and turns
        // null when it is destroyed.
        QPointer<KorvaneDatabase> database(scope.read(databaseProvider));
        return [database](const QStringList& ids) {
            // Without a backend (tests, previews) there is nobody to ask.
            BackendClient* client = BackendClient::instance();
            if (client)
                fetchActorProfiles(client, database, ids);
        };
    }};

const SharedProvider<ActorProfileFetcher> activityActorProfilesProvider{
    "activityActorProfilesProvider", [](ProviderScope& scope) {
        // The user id is passed as a function, so each check sees who is signed in at that moment.
        return std::make_shared<ActorProfileFetcher>(scope.read(activityFeedProvider), [] { return currentUserId(); },
                                                     scope.read(ensureActorProfilesProvider));
    }};

} // namespace korvane
