#pragma once

#include <QString>

namespace korvane {

// A random version-4 UUID (RFC 4122 variant) in lower-case hex, 8-4-4-4-12,
// drawn from the system's secure random source.
QString newUuid();

} // namespace korvane
