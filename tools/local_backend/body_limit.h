#pragma once

#include <QByteArray>

namespace korvane {

// The largest request body each route takes. A larger one is refused with 413
// from its Content-Length before any of it is read, and a chunked one is cut off
// once that much has come, so that no body can fill the backend's memory.
class BodyLimit
{
public:
    // Tables, procedures, sign-in and the sync routes: far above any real upload
    // batch, far below what hurts.
    static constexpr qint64 kDefaultBytes = 4 * 1024 * 1024;
    // Room for a form upload's part headers around the picture itself.
    static constexpr qint64 kFormOverheadBytes = 64 * 1024;

    // For a request target as it stands in the request line.
    static qint64 forTarget(const QByteArray& target);
};

} // namespace korvane
