#pragma once

#include "features/templates/application/template_controller.h"

namespace korvane::test {

// The template operations of `userId` on `database`, as a signed-in device runs them
// (only the profile's list: no projects are filled from these).
TemplateController userTemplateController(KorvaneDatabase& database, const QString& userId);

} // namespace korvane::test
