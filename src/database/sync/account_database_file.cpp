/*
 * Only works out the path; neither the folders nor the file are created here.
 */
#include "database/sync/account_database_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace korvane {

QString accountDatabaseFile(const QString& signedOutFile, const QString& userId)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9-]{1,64}$"));
    // An empty id or one like "a/b" becomes 64 hex digits, so it still makes exactly one folder
    // name.
    const QString folder = plain.match(userId).hasMatch()
        ? userId
        : QString::fromLatin1(QCryptographicHash::hash(userId.toUtf8(), QCryptographicHash::Sha256).toHex());
    const QFileInfo file(signedOutFile);
    return QDir(file.absolutePath()).filePath(QStringLiteral("accounts/%1/%2").arg(folder, file.fileName()));
}

} // namespace korvane
