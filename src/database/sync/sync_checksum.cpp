/*
 * Accepts whole JSON numbers from -2^31 to 2^32-1 and wraps negative ones, so -1 becomes
 * 4294967295.
 */
#include "database/sync/sync_checksum.h"

#include <cmath>

namespace korvane {

std::optional<quint32> checksumFromJson(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || number < -2147483648.0 || number > 4294967295.0)
        return std::nullopt;
    return quint32(qint64(number));
}

} // namespace korvane
