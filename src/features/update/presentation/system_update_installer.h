#pragma once

#include "features/update/application/update_installer.h"

namespace korvane {

class UpdateRepository;

// The desktop's installer hand-over: the repository's download and check, the
// system's handler for the file, and quitting the application.
class SystemUpdateInstaller : public UpdateInstaller
{
public:
    explicit SystemUpdateInstaller(UpdateRepository& repository)
        : m_repository(repository)
    {
    }

    QCoro::Task<QString> download(const AppRelease& release, Progress progress) override;
    InstallOutcome open(const QString& path, const AppRelease& release) override;
    void quitForUpdate() override;

private:
    UpdateRepository& m_repository;
};

} // namespace korvane
