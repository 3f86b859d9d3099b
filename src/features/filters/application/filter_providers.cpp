/*
 * Builds the two providers for saved filters, one for the commands and one for the live list, both
 * on the DAO read from the scope they are given.
 */
#include "features/filters/application/filter_providers.h"

#include "database/daos/filter_dao.h"
#include "features/filters/application/filter_controller.h"
#include "database/database_providers.h"

namespace korvane {

const Provider<std::shared_ptr<FilterController>> filterControllerProvider{
    "filterControllerProvider", [](ProviderScope& scope) { return std::make_shared<FilterController>(*scope.read(filterDaoProvider)); }};

const Provider<std::shared_ptr<LiveValue<QList<FilterEntry>>>> savedFiltersProvider{
    "savedFiltersProvider", [](ProviderScope& scope) {
        // The mapping returns the list unchanged, so its order is the one watchAll delivers.
        return deriveLiveValue<QList<FilterEntry>>(scope.read(filterDaoProvider)->watchAll(),
                                                   [](const QList<FilterEntry>& filters) { return filters; });
    }};

} // namespace korvane
