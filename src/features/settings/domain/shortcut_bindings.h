#pragma once

#include "features/settings/domain/app_shortcut_action.h"
#include "features/settings/domain/shortcut_binding.h"
#include "shared/util/ordered_json_object.h"

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

namespace korvane {

// Every rebindable action with the binding in force.
using ShortcutBindings = QMap<AppShortcutAction, ShortcutBinding>;

ShortcutBinding defaultShortcutBinding(AppShortcutAction action);
// All nine actions with their defaults.
ShortcutBindings defaultShortcutBindings();

// The stored overrides laid over the defaults. Never fails: text that is not a
// JSON object gives the defaults; an unreadable entry keeps its action's default.
ShortcutBindings decodeShortcutBindings(const std::optional<QString>& text);

// The stored overrides as an object to edit, every member kept (also members of
// no known action): actions in their fixed order, then the others; binding objects
// in their written member order. None, empty or unreadable text is an empty object.
OrderedJsonObject readShortcutOverrides(const std::optional<QString>& text);
// Compact JSON text; no overrides at all is stored as the empty text.
QString encodeShortcutOverrides(const OrderedJsonObject& overrides);

} // namespace korvane
