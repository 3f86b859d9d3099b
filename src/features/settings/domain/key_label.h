#pragma once

#include <QString>

namespace korvane {

// The display text of one logical key: arrows as arrows, a few short names
// ("Esc", "Del"), function keys by name, a character key by its character (a
// single character in upper case).
QString keyLabelFor(qint64 keyId);

} // namespace korvane
