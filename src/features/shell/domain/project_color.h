#pragma once

#include <QString>

namespace korvane {

// The colour of a project or label from its stored text ("#4D8DFF"): the first "#"
// dropped, the rest read as hexadecimal. Always opaque: an eight-digit text would
// otherwise carry its own alpha and could draw an invisible icon. Text that does
// not read gives 0xFF2BB673.
quint32 projectColorArgb(const QString& colorText);

} // namespace korvane
