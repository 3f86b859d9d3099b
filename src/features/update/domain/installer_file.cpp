/*
 * Holds the naming rules for update files: the manifest and installer types of the platform chosen
 * at compile time, and the local installer name. The repository accepts an address only if its
 * extension is in the list, then builds the file name from it.
 */
#include "features/update/domain/installer_file.h"

namespace korvane {

QString installerExtensionOf(const QUrl& url)
{
    if (!url.isValid())
        return QStringLiteral("download");
    // "/files/Setup.v2.EXE" gives "exe"; "/files/" has an empty last segment and gives "download".
    const QString segment = url.path().section(QLatin1Char('/'), -1);
    const QString extension = segment.section(QLatin1Char('.'), -1).toLower();
    return extension.isEmpty() ? QStringLiteral("download") : extension;
}

QStringList platformInstallerExtensions()
{
#if defined(Q_OS_WIN)
    return {QStringLiteral("exe"), QStringLiteral("msi"), QStringLiteral("msix")};
#elif defined(Q_OS_MACOS)
    return {QStringLiteral("dmg"), QStringLiteral("pkg")};
#else
    return {QStringLiteral("appimage"), QStringLiteral("deb"), QStringLiteral("rpm")};
#endif
}

QString platformManifestName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("manifest-windows.json");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("manifest-macos.json");
#else
    return QStringLiteral("manifest-linux.json");
#endif
}

QString installerFileName(const QString& extension)
{
    return QStringLiteral("korvane_update.") + extension;
}

} // namespace korvane
