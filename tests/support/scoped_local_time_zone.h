#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <time.h>

namespace korvane::test {

// Runs the process in another local time zone (an IANA name) for the life of the
// object, then puts the pinned one back.
class ScopedLocalTimeZone
{
public:
    explicit ScopedLocalTimeZone(const char* zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_saved(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedLocalTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedLocalTimeZone(const ScopedLocalTimeZone&) = delete;
    ScopedLocalTimeZone& operator=(const ScopedLocalTimeZone&) = delete;

private:
    bool m_had;
    QByteArray m_saved;
};

} // namespace korvane::test
