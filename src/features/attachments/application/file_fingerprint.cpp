/*
 * Reads a file in 256 KiB chunks, adding up its size and feeding the hash as it goes, so memory
 * use stays small.
 */
#include "features/attachments/application/file_fingerprint.h"

#include "features/attachments/domain/attachment_policy.h"

#include <QCryptographicHash>
#include <QFile>

namespace korvane {

FileFingerprint FileFingerprint::of(const QString& path)
{
    FileFingerprint fingerprint;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fingerprint.error = file.errorString();
        return fingerprint;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(256 * 1024);
        // An empty chunk alone does not tell a failed read from the end of the file.
        if (chunk.isEmpty() && file.error() != QFile::NoError) {
            fingerprint.error = file.errorString();
            return fingerprint;
        }
        fingerprint.size += chunk.size();
        // Leaves `size` just past the limit and a hash without the last chunk, so callers must
        // check the size before using the hash.
        if (fingerprint.size > kMaxAttachmentBytes)
            break; // refused anyway; no need to read the rest
        hash.addData(chunk);
    }
    fingerprint.sha256 = QString::fromLatin1(hash.result().toHex());
    return fingerprint;
}

} // namespace korvane
