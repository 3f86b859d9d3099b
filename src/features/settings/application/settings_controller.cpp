/*
 * Stamps the current time as the reports' reset point.
 */
#include "features/settings/application/settings_controller.h"

namespace korvane {

void SettingsController::resetReports() const
{
    m_repository.setReportsResetAt(QDateTime::currentDateTime());
}

} // namespace korvane
