/*
 * Reads parameters out of a request's ordered query list and the token out of its authorization
 * header.
 */
#include "local_backend/backend_request.h"

namespace korvane {

QString BackendRequest::queryValue(const QString& name) const
{
    // The first match wins: a=1&a=2 gives 1. A missing name and an empty value both come back
    // empty; hasQuery tells them apart.
    for (const auto& [key, value] : query) {
        if (key == name)
            return value;
    }
    return {};
}

bool BackendRequest::hasQuery(const QString& name) const
{
    for (const auto& pair : query) {
        if (pair.first == name)
            return true;
    }
    return false;
}

QString BackendRequest::authorization(const QByteArray& scheme) const
{
    const QByteArray value = header("authorization").trimmed();
    const qsizetype space = value.indexOf(' ');
    if (space < 0 || value.left(space).compare(scheme, Qt::CaseInsensitive) != 0)
        return {};
    return QString::fromUtf8(value.mid(space + 1).trimmed());
}

} // namespace korvane
