#pragma once

#include "database/live_query.h"
#include "database/tables/labels_table.h"
#include "database/tables/projects_table.h"
#include "shared/providers/family_provider.h"
#include "shared/providers/provider_scope.h"

#include <QList>

#include <memory>

namespace korvane {

// The active projects (by sort order, then name) and all labels (by name) that the
// task editor offers, kept for the scope's life.
extern const Provider<std::shared_ptr<LiveQuery<QList<ProjectEntry>>>> editorProjectsProvider;
extern const Provider<std::shared_ptr<LiveQuery<QList<LabelEntry>>>> editorLabelsProvider;

// One project by id, archived or not (none when there is no such row).
extern const FamilyProvider<QString, LiveQuery<std::optional<ProjectEntry>>> editorProjectByIdProvider;

} // namespace korvane
