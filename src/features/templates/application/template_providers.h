#pragma once

#include "features/templates/domain/project_template.h"
#include "shared/providers/live_value.h"
#include "shared/providers/provider_scope.h"

#include <memory>

namespace korvane {

class TemplateController;

extern const Provider<std::shared_ptr<TemplateController>> templateControllerProvider;
// The user's templates (built-in ones not included), following the profile and
// the local list.
extern const Provider<std::shared_ptr<LiveValue<QList<ProjectTemplate>>>> userTemplatesProvider;

} // namespace korvane
