#pragma once

#include "shared/providers/provider_scope.h"

#include <memory>

namespace korvane {

class TaskRepository;
class QuickAddParser;
class FilterQueryParser;
class FilterEvaluator;

// The window's task repository, writing its activity entries through the window's
// activity-log repository.
extern const Provider<std::shared_ptr<TaskRepository>> taskRepositoryProvider;

// The stateless parsers and matcher, one constant each.
extern const Provider<std::shared_ptr<const QuickAddParser>> quickAddParserProvider;
extern const Provider<std::shared_ptr<const FilterQueryParser>> filterQueryParserProvider;
extern const Provider<std::shared_ptr<const FilterEvaluator>> filterEvaluatorProvider;

} // namespace korvane
