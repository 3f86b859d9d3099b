#include "features/projects/application/project_csv_file.h"

#include <QDebug>
#include <QFile>

namespace korvane {

bool saveCsvFile(const QString& path, const QString& csv)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "CSV file not opened:" << path << file.errorString();
        return false;
    }
    const QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF") + csv.toUtf8();
    // Writes are buffered: a full disk often shows only at the flush or the close.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        qWarning() << "CSV file not saved:" << path << file.errorString();
        return false;
    }
    return true;
}

} // namespace korvane
