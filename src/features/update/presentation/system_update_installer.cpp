/*
 * Connects the installer interface to the update repository and the desktop: downloading and
 * checking are delegated to the repository, opening to the system's file handler.
 */
#include "features/update/presentation/system_update_installer.h"

#include "features/update/application/install_permission.h"
#include "features/update/application/update_repository.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

namespace korvane {

QCoro::Task<QString> SystemUpdateInstaller::download(const AppRelease& release, Progress progress)
{
    co_return co_await m_repository.downloadArtifact(release.url, release.sha256, release.size, std::move(progress));
}

InstallOutcome SystemUpdateInstaller::open(const QString& path, const AppRelease& release)
{
    // Without permission the file is not even checked. A failed check leaves this method as an
    // exception, not as a Failed outcome, so callers must handle both.
    if (!InstallPermission::canInstall())
        return {InstallOutcome::Kind::PermissionDenied, {}};
    // The file sat on disk since the download: check it again right before it runs.
    m_repository.verifyDownloaded(path, release.sha256, release.size);
    // A true result means the request was handed over, not that the installation succeeded.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return {InstallOutcome::Kind::Failed, QStringLiteral("нет программы для этого файла")};
    return {InstallOutcome::Kind::Opened, {}};
}

void SystemUpdateInstaller::quitForUpdate()
{
    QCoreApplication::quit();
}

} // namespace korvane
