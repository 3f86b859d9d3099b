#pragma once

#include <QtGlobal>

namespace korvane {

// The key on the Latin (QWERTY) layout that sits where this key sits on the Russian
// (ЙЦУКЕН) one: "л" is K, "е" is T, "х" is "[". Other keys are themselves. Bindings
// are stored by the Latin key, so a shortcut works, and conflicts are found,
// whichever of the two layouts is active.
qint64 latinLayoutKeyId(qint64 keyId);

} // namespace korvane
