/*
 * Serves the reports screens' name lookups from live database queries. The constructor opens the
 * project, profile and label queries; memberName opens one more per user id, on the first request
 * for that id. All of them forward their changed signal to ReportsLookups::changed, so a screen
 * connects once and calls the getters again when it fires. The getters keep no copy of their own:
 * they read the query's current value each time.
 */
#include "features/reports/application/reports_lookups.h"

#include "database/daos/label_dao.h"
#include "database/daos/members_dao.h"
#include "database/daos/profile_dao.h"
#include "database/daos/project_dao.h"
#include "database/korvane_database.h"
#include "database/database_providers.h"

namespace korvane {

ReportsLookups::ReportsLookups(KorvaneDatabase& database)
    : m_database(database)
    , m_projects(database.projectDao().watchActiveProjects())
    , m_profiles(database.profileDao().watchAll())
    , m_labels(database.labelDao().watchLabels())
{
    // The three queries have different value types, so the list names their common base
    // explicitly. Each is connected before invalidate(), so a change raised from then on is not
    // missed.
    for (LiveQueryBase* query : std::initializer_list<LiveQueryBase*>{m_projects.get(), m_profiles.get(), m_labels.get()}) {
        connect(query, &LiveQueryBase::changed, this, &ReportsLookups::changed);
        query->invalidate();
    }
}

QList<ProjectEntry> ReportsLookups::projects() const
{
    return m_projects->value().hasData() ? m_projects->value().value() : QList<ProjectEntry>();
}

std::optional<ProjectEntry> ReportsLookups::project(const QString& id) const
{
    if (!m_projects->value().hasData())
        return std::nullopt;
    // A linear search; an id outside the watched list gives nullopt, the same answer as while
    // loading.
    for (const ProjectEntry& project : m_projects->value().value()) {
        if (project.id == id)
            return project;
    }
    return std::nullopt;
}

QList<LabelEntry> ReportsLookups::labels() const
{
    return m_labels->value().hasData() ? m_labels->value().value() : QList<LabelEntry>();
}

QList<ProfileEntry> ReportsLookups::profiles() const
{
    return m_profiles->value().hasData() ? m_profiles->value().value() : QList<ProfileEntry>();
}

std::optional<ProfileEntry> ReportsLookups::profile(const QString& userId) const
{
    if (!m_profiles->value().hasData())
        return std::nullopt;
    for (const ProfileEntry& profile : m_profiles->value().value()) {
        if (profile.id == userId)
            return profile;
    }
    return std::nullopt;
}

// Not const, because an unknown id adds a query to m_members. That first call can return nothing,
// with the name following after a later changed().
std::optional<QString> ReportsLookups::memberName(const QString& userId)
{
    auto found = m_members.constFind(userId);
    if (found == m_members.cend()) {
        auto query = m_database.membersDao().watchMemberProfile(userId);
        connect(query.get(), &LiveQueryBase::changed, this, &ReportsLookups::changed);
        query->invalidate();
        // The map's shared pointer keeps the query alive, so later calls for this id reuse it and
        // connect no second time.
        found = m_members.insert(userId, query);
    }
    const auto& value = (*found)->value();
    // Two separate cases: the query has no data yet, or it has data and found no profile.
    if (!value.hasData() || !value.value())
        return std::nullopt;
    const MemberProfileEntry& member = *value.value();
    if (member.displayName)
        return member.displayName;
    return member.email;
}

const SharedProvider<ReportsLookups> reportsLookupsProvider{
    "reportsLookupsProvider",
    [](ProviderScope& scope) { return std::make_shared<ReportsLookups>(*scope.read(databaseProvider)); }};

} // namespace korvane
