#include "features/desktop_tray/application/quick_add_hot_key_status.h"

namespace korvane {

QuickAddHotKeyStatus& QuickAddHotKeyStatus::instance()
{
    static QuickAddHotKeyStatus status;
    return status;
}

void QuickAddHotKeyStatus::setProblem(const QString& problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    Q_EMIT changed();
}

} // namespace korvane
