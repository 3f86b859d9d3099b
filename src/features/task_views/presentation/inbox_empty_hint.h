#pragma once

#include "features/settings/domain/shortcut_bindings.h"

#include <QString>

namespace korvane {

// The empty inbox's hint names the quick-add keys as they are bound now, so a
// rebound shortcut is not advertised by its old keys.
QString inboxEmptyHint(const ShortcutBindings& bindings);

} // namespace korvane
