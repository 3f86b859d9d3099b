/*
 * Declares two providers over forward-declared types, so including it does not pull in their class
 * headers.
 */
#pragma once

#include "shared/providers/provider_scope.h"

#include <memory>

namespace korvane {

class TaskController;
class AutoArchiveService;

extern const Provider<std::shared_ptr<TaskController>> taskControllerProvider;
extern const Provider<std::shared_ptr<AutoArchiveService>> autoArchiveServiceProvider;

} // namespace korvane
