/*
 * Stores and serves one profile picture per user, either in a hash in memory or as files in a
 * folder. handle() splits the object name off the path, checks it, and passes on to read() or
 * write() depending on the prefix and the method. Both of these use imageType(), so the leading
 * bytes decide what counts as a picture, and no content type is stored beside it. A path should
 * pass handles() before it is given to handle().
 */
#include "local_backend/avatar_storage.h"

#include "local_backend/backend_request.h"
#include "local_backend/caller_resolver.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSaveFile>

namespace korvane {

using namespace Qt::Literals::StringLiterals;

AvatarStorage::AvatarStorage(const CallerResolver& callers, QString directory)
    : m_callers(callers)
    , m_directory(std::move(directory))
{
}

bool AvatarStorage::handles(const QString& path)
{
    return path.startsWith(QLatin1String(kPublicPrefix)) || path.startsWith(QLatin1String(kUploadPrefix));
}

bool AvatarStorage::isValidName(const QString& name)
{
    // The limit is 64 characters, and an empty name is refused because it would leave just the
    // folder's own path in fileOf().
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (QChar c : name) {
        // Only ASCII letters, digits, '-' and '_' pass. With no dot or slash allowed, a name such
        // as "../x" fails on its first character, which is what lets fileOf() join names without
        // checking them again.
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
        if (!plain)
            return false;
    }
    return true;
}

QByteArray AvatarStorage::imageType(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "image/png";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "image/jpeg";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "image/gif";
    // A WebP file starts with "RIFF", four bytes of length, then "WEBP" at offset 8, so 12 bytes
    // are the least that can be recognized. "RIFF" alone also opens other formats such as WAV.
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return "image/webp";
    return {};
}

QString AvatarStorage::fileOf(const QString& name) const
{
    return m_directory + u'/' + name;
}

BackendReply AvatarStorage::handle(const BackendRequest& request)
{
    const bool isPublic = request.path.startsWith(QLatin1String(kPublicPrefix));
    // Whatever is not the public prefix is taken to be the upload prefix, and its length is cut
    // off unchecked. "/storage/v1/object/avatars/ab" leaves "ab".
    const QString name = request.path.mid(qsizetype(qstrlen(isPublic ? kPublicPrefix : kUploadPrefix)));
    if (!isValidName(name))
        return BackendReply::json(400, QJsonObject{{"message", "Invalid object name"}});
    if (isPublic && (request.method == "GET" || request.method == "HEAD"))
        return read(name);
    if (!isPublic && (request.method == "PUT" || request.method == "POST"))
        return write(request, name);
    // Reached when the prefix and the method do not pair up, such as a GET on the upload prefix or
    // a PUT on the public one.
    return BackendReply::json(405, QJsonObject{{"message", "Method not allowed"}});
}

BackendReply AvatarStorage::read(const QString& name) const
{
    QByteArray bytes = m_memory.value(name);
    // value() gives empty bytes for an unknown name. With a folder set, write() never fills the
    // hash, so the lookup always falls through to the file.
    if (bytes.isEmpty() && !m_directory.isEmpty()) {
        QFile file(fileOf(name));
        // One byte beyond the limit is enough to tell that a file is too large: it arrives as
        // 2097153 bytes, fails the size test below and is answered with 404, without being loaded
        // whole.
        if (file.open(QIODevice::ReadOnly))
            bytes = file.read(kMaxBytes + 1);
    }
    const QByteArray type = imageType(bytes);
    if (bytes.isEmpty() || bytes.size() > kMaxBytes || type.isEmpty())
        return BackendReply::json(404, QJsonObject{{"message", "Object not found"}});
    BackendReply reply;
    reply.status = 200;
    reply.body = bytes;
    reply.setHeader("Content-Type", type);
    reply.setHeader("Cache-Control", "max-age=3600");
    // Served bytes are never taken for anything but the image they are.
    reply.setHeader("X-Content-Type-Options", "nosniff");
    return reply;
}

BackendReply AvatarStorage::write(const BackendRequest& request, const QString& name)
{
    const Caller caller = m_callers.resolve(request);
    if (!caller.isUser())
        return BackendReply::json(401, QJsonObject{{"message", "Sign in to upload"}});
    // One picture per user, under their own id only.
    if (caller.userId != name)
        return BackendReply::json(403, QJsonObject{{"message", "Only your own avatar can be written"}});
    if (request.body.size() > kMaxBytes)
        return BackendReply::json(413, QJsonObject{{"message", "The object exceeded the maximum allowed size"}});
    if (imageType(request.body).isEmpty())
        return BackendReply::json(415, QJsonObject{{"message", "Only PNG, JPEG, WebP or GIF images"}});
    // The same test picks the store in read(), so the two must stay in step.
    if (m_directory.isEmpty()) {
        m_memory.insert(name, request.body);
    } else {
        QDir().mkpath(m_directory);
        // QSaveFile writes to a temporary file and replaces the real one in commit(). If an
        // earlier step fails, the function returns without committing and the previous picture
        // stays in place.
        QSaveFile file(fileOf(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(request.body) != request.body.size() || !file.commit())
            return BackendReply::json(500, QJsonObject{{"message", "Could not store the object"}});
    }
    return BackendReply::json(200, QJsonObject{{QStringLiteral("Key"), QString(u"avatars/"_s + name)}});
}

} // namespace korvane
