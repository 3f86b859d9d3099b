/*
 * Wires search to the scope: the repository finds tasks through the visible task index, results
 * are watched per query, and the recent places are decoded from one settings value that the
 * recorder writes.
 */
#include "features/search/application/search_providers.h"

#include "features/search/application/recent_views_recorder.h"
#include "features/search/application/search_repository.h"
#include "features/search/domain/recent_views.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/application/settings_repository.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/application/visible_task_index.h"

namespace korvane {

const Provider<std::shared_ptr<SearchRepository>> searchRepositoryProvider{
    "searchRepositoryProvider", [](ProviderScope& scope) {
        // Passed as a function, so the index is watched when a search asks for it, not when the
        // repository is made.
        return std::make_shared<SearchRepository>([&scope] { return visibleTaskIndexProvider.watch(scope); });
    }};

const FamilyProvider<SearchQuery, LiveValue<QList<TaskEntry>>> searchResultsProvider{
    "searchResultsProvider",
    [](ProviderScope& scope, const SearchQuery& query) { return scope.read(searchRepositoryProvider)->watchSearch(query); }};

const Provider<std::shared_ptr<LiveValue<QStringList>>> recentViewsProvider{
    "recentViewsProvider", [](ProviderScope& scope) {
        // Derived from the stored value, so a recorded visit reaches whoever watches the list.
        return deriveLiveValue<QStringList>(scope.read(settingsRepositoryProvider)->watchValue(kRecentViewsKey),
                                            [](const std::optional<QString>& stored) { return decodeRecentViews(stored); });
    }};

// The recorder keeps a plain reference, so the settings repository must outlive it.
const Provider<std::shared_ptr<RecentViewsRecorder>> recentViewsRecorderProvider{
    "recentViewsRecorderProvider",
    [](ProviderScope& scope) { return std::make_shared<RecentViewsRecorder>(*scope.read(settingsRepositoryProvider)); }};

} // namespace korvane
