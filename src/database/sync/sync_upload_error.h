#pragma once

#include <QString>

#include <stdexcept>

namespace korvane {

// An upload that failed for a passing reason (no answer, 401, 408, 429, 5xx): the
// batch stays queued and is tried again later.
class SyncUploadError : public std::runtime_error
{
public:
    SyncUploadError(int httpStatus, const QString& message)
        : std::runtime_error(message.toStdString())
        , m_httpStatus(httpStatus)
    {
    }

    // 0 when no HTTP answer came.
    int httpStatus() const { return m_httpStatus; }
    bool unauthorized() const { return m_httpStatus == 401; }

private:
    int m_httpStatus = 0;
};

} // namespace korvane
