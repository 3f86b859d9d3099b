#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace korvane {

// The extension of a download address: the last piece after "." of its last path
// segment, lower-cased; "download" when there is none.
QString installerExtensionOf(const QUrl& url);

// The installer types this platform opens (lower case, without the dot).
QStringList platformInstallerExtensions();
// The update server's manifest of this platform: the same fields, installers of
// this platform's types ("manifest-linux.json" on Linux).
QString platformManifestName();

// The name the app gives the downloaded installer; never taken from the server.
QString installerFileName(const QString& extension);

} // namespace korvane
