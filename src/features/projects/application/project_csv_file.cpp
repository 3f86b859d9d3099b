#include "features/projects/application/project_csv_file.h"

#include <QDebug>
#include <QFileInfo>
#include <QSaveFile>

namespace korvane {

bool saveCsvFile(const QString& path, const QString& csv)
{
    // Only a regular file is replaced: a device or a folder is not a table's place.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        qWarning() << "CSV file not saved, the target is not a regular file:" << path;
        return false;
    }
    // The text goes to a file beside the target, which replaces it only once every
    // byte is on disk: a failed write leaves the old file as it was.
    QSaveFile file(path);
    // Unbuffered, so that a write cut short (the disk filled up) shows in its count
    // rather than vanishing in a flush that reports part of the bytes as success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        qWarning() << "CSV file not opened:" << path << file.errorString();
        return false;
    }
    const QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF") + csv.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning() << "CSV file not saved:" << path << file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace korvane
