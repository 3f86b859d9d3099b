#pragma once

#include "local_backend/backend_reply.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace korvane {

struct BackendRequest;
class CallerResolver;

// Profile pictures, one per user, at
//   GET  /storage/v1/object/public/avatars/<user id>   (anyone; no key, like an <img>)
//   PUT  /storage/v1/object/avatars/<user id>          (that user only)
// Only PNG, JPEG, WebP and GIF bytes up to kMaxBytes are kept, and object names are
// plain ids, so a name can never reach outside the folder.
class AvatarStorage
{
public:
    static constexpr qsizetype kMaxBytes = 2 * 1024 * 1024;
    static constexpr auto kPublicPrefix = "/storage/v1/object/public/avatars/";
    static constexpr auto kUploadPrefix = "/storage/v1/object/avatars/";

    // `directory` empty: pictures live in memory only.
    AvatarStorage(const CallerResolver& callers, QString directory);

    static bool handles(const QString& path);
    BackendReply handle(const BackendRequest& request);

    // The image type of the bytes by their signature, empty when not an image we keep.
    static QByteArray imageType(const QByteArray& bytes);
    static bool isValidName(const QString& name);

private:
    BackendReply read(const QString& name) const;
    BackendReply write(const BackendRequest& request, const QString& name);
    QString fileOf(const QString& name) const;

    const CallerResolver& m_callers;
    QString m_directory;
    QHash<QString, QByteArray> m_memory;
};

} // namespace korvane
