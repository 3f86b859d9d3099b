#pragma once

#include <QString>

#include <optional>

namespace korvane {

// A whole number in plain decimal text: an optional sign, then ASCII digits only
// (no spaces, no "0x"). None for anything else, including numbers beyond 64 bits.
std::optional<qint64> parseDecimalInteger(const QString& text);

} // namespace korvane
