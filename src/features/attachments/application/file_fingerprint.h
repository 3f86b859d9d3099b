#pragma once

#include <QString>

namespace korvane {

// The size and SHA-256 of a file from one streamed read, so both describe the same
// bytes. Reading stops past the attachment limit (the file is refused anyway).
// Safe on any thread: files of up to 25 MiB are hashed off the UI thread.
struct FileFingerprint
{
    qint64 size = 0;
    QString sha256;
    QString error; // why the file could not be read; empty when it was

    static FileFingerprint of(const QString& path);
};

} // namespace korvane
