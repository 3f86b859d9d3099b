/*
 * Writes a list's display options as JSON under the settings key made from its scope.
 */
#include "features/display/application/display_options_controller.h"

#include "features/settings/application/settings_repository.h"

namespace korvane {

void DisplayOptionsController::save(const QString& scope, const DisplayOptions& options) const
{
    m_settings.writeValue(displayKeyFor(scope), options.toJson());
}

} // namespace korvane
