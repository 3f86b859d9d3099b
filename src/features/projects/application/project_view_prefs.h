#pragma once

#include "shared/providers/family_provider.h"
#include "shared/providers/live_value.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// Per-project view preferences: hidden and collapsed sections and the dashboard
// flag on this device, the projects that list completed tasks in the account's
// profile. Every set is changed read-modify-write in one transaction, so two quick
// changes never lose one another and keys of other features stay.
class ProjectViewPrefsController
{
public:
    using CurrentUser = std::function<std::optional<QString>()>;

    ProjectViewPrefsController(KorvaneDatabase& database, CurrentUser currentUser);

    void setSectionHidden(const QString& projectId, const QString& sectionId, bool hidden) const;
    // None stands for the group of tasks without a section.
    void setSectionCollapsed(const QString& projectId, const std::optional<QString>& sectionId, bool collapsed) const;
    void setDashboardHidden(const QString& projectId, bool hidden) const;
    // Does nothing while nobody is signed in.
    void setShowCompleted(const QString& projectId, bool show) const;

private:
    void changeSet(const QString& key, const QString& id, bool member) const;

    KorvaneDatabase& m_db;
    CurrentUser m_currentUser;
};

extern const Provider<std::shared_ptr<ProjectViewPrefsController>> projectViewPrefsControllerProvider;
extern const FamilyProvider<QString, LiveValue<QStringList>> hiddenSectionsProvider;
extern const FamilyProvider<QString, LiveValue<QStringList>> collapsedSectionsProvider;
extern const FamilyProvider<QString, LiveValue<bool>> projectDashboardHiddenProvider;
// False while the profile loads, when signed out or when the project is not listed.
extern const FamilyProvider<QString, LiveValue<bool>> projectShowCompletedProvider;

} // namespace korvane
