/*
 * Picks the body cap from the request target alone: avatar uploads get the picture's limit plus
 * form overhead, other targets the default.
 */
#include "local_backend/body_limit.h"

#include "local_backend/avatar_storage.h"

namespace korvane {

namespace {

// The path of an origin-form ("/a/b?q") or absolute-form ("http://h/a/b?q") target.
QByteArray targetPath(const QByteArray& target)
{
    QByteArray path = target;
    const qsizetype scheme = path.indexOf("://");
    if (scheme >= 0 && scheme < path.indexOf('/')) {
        const qsizetype start = path.indexOf('/', scheme + 3);
        path = start < 0 ? QByteArray("/") : path.mid(start);
    }
    const qsizetype query = path.indexOf('?');
    return query < 0 ? path : path.left(query);
}

} // namespace

qint64 BodyLimit::forTarget(const QByteArray& target)
{
    if (targetPath(target).startsWith(AvatarStorage::kUploadPrefix))
        return AvatarStorage::kMaxBytes + kFormOverheadBytes;
    return kDefaultBytes;
}

} // namespace korvane
