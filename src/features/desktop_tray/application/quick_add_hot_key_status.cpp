/*
 * Hands out one process-wide status object, built on the first call.
 */
#include "features/desktop_tray/application/quick_add_hot_key_status.h"

namespace korvane {

QuickAddHotKeyStatus& QuickAddHotKeyStatus::instance()
{
    static QuickAddHotKeyStatus status;
    return status;
}

} // namespace korvane
