#pragma once

#include "database/live_query.h"
#include "database/tables/labels_table.h"
#include "database/tables/member_profiles_table.h"
#include "database/tables/profiles_table.h"
#include "database/tables/projects_table.h"
#include "shared/providers/family_provider.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// The names the reports screens show beside the feed and the statistics: active
// projects, known profiles and cached member profiles, kept current. `changed`
// fires after any of them changes.
class ReportsLookups : public QObject
{
    Q_OBJECT

public:
    explicit ReportsLookups(KorvaneDatabase& database);

    // Empty while loading or failed.
    QList<ProjectEntry> projects() const;
    std::optional<ProjectEntry> project(const QString& id) const;
    QList<LabelEntry> labels() const;
    QList<ProfileEntry> profiles() const;
    std::optional<ProfileEntry> profile(const QString& userId) const;
    // The member profile's display name, else its e-mail; none while it loads.
    std::optional<QString> memberName(const QString& userId);

Q_SIGNALS:
    void changed();

private:
    KorvaneDatabase& m_database;
    std::shared_ptr<LiveQuery<QList<ProjectEntry>>> m_projects;
    std::shared_ptr<LiveQuery<QList<ProfileEntry>>> m_profiles;
    std::shared_ptr<LiveQuery<QList<LabelEntry>>> m_labels;
    QHash<QString, std::shared_ptr<LiveQuery<std::optional<MemberProfileEntry>>>> m_members;
};

// Shared by the reports screens while any of them is shown.
extern const SharedProvider<ReportsLookups> reportsLookupsProvider;

} // namespace korvane
