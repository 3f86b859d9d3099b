#pragma once

#include <QJsonValue>

#include <optional>

namespace korvane {

// Bucket checksums are sums modulo 2^32; unsigned arithmetic wraps by itself.
inline quint32 addChecksums(quint32 a, quint32 b)
{
    return a + b;
}

inline quint32 subtractChecksum(quint32 a, quint32 b)
{
    return a - b;
}

// A checksum as the service sends it: a JSON number, signed or unsigned (a
// negative value is the same 32 bits read as signed). Anything else is none.
std::optional<quint32> checksumFromJson(const QJsonValue& value);

} // namespace korvane
