#pragma once

#include <QDateTime>
#include <QString>

namespace korvane {

// The backend's times: ISO-8601 UTC text with milliseconds, or epoch milliseconds.
inline QString isoTime(const QDateTime& at)
{
    return at.toUTC().toString(Qt::ISODateWithMs);
}

inline QString isoNow()
{
    return isoTime(QDateTime::currentDateTimeUtc());
}

inline qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace korvane
