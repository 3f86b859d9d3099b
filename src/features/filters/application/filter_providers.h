#pragma once

#include "database/tables/filters_table.h"
#include "shared/providers/live_value.h"
#include "shared/providers/provider_scope.h"

#include <memory>

namespace korvane {

class FilterController;

extern const Provider<std::shared_ptr<FilterController>> filterControllerProvider;
// The live saved filters by their order, then the most recently changed first.
extern const Provider<std::shared_ptr<LiveValue<QList<FilterEntry>>>> savedFiltersProvider;

} // namespace korvane
