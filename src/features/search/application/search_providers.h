#pragma once

#include "database/tables/tasks_table.h"
#include "features/search/domain/search_query.h"
#include "shared/providers/family_provider.h"
#include "shared/providers/live_value.h"

#include <QStringList>

#include <memory>

namespace korvane {

class RecentViewsRecorder;
class SearchRepository;

extern const Provider<std::shared_ptr<SearchRepository>> searchRepositoryProvider;
// Results per query; equal queries share one list while it is watched.
extern const FamilyProvider<SearchQuery, LiveValue<QList<TaskEntry>>> searchResultsProvider;
// The remembered places, most recent first.
extern const Provider<std::shared_ptr<LiveValue<QStringList>>> recentViewsProvider;
extern const Provider<std::shared_ptr<RecentViewsRecorder>> recentViewsRecorderProvider;

} // namespace korvane
