/*
 * Builds a template controller with a fixed current user, so no sign-in is needed.
 */
#include "support/user_template_controller.h"

namespace korvane::test {

TemplateController userTemplateController(KorvaneDatabase& database, const QString& userId)
{
    TemplateController::Services services;
    services.database = &database;
    // Captures the id by value, so the function does not depend on the caller's string.
    services.currentUser = [userId] { return std::optional<QString>(userId); };
    return TemplateController(services);
}

} // namespace korvane::test
