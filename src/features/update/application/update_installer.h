#pragma once

#include "features/update/domain/app_release.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace korvane {

struct InstallOutcome
{
    enum class Kind { Opened, PermissionDenied, Failed };
    Kind kind = Kind::Failed;
    QString message; // the opener's words, for Failed
};

// What the download dialog drives: fetch the installer, open it, quit.
class UpdateInstaller
{
public:
    using Progress = std::function<void(qint64 received, qint64 total)>;

    virtual ~UpdateInstaller() = default;
    // The downloaded, checked file. Throws UpdateIntegrityError or the download's error.
    virtual QCoro::Task<QString> download(const AppRelease& release, Progress progress) = 0;
    // Checks the file's size and digest again, then hands it to the system. Throws
    // UpdateIntegrityError when the file no longer matches.
    virtual InstallOutcome open(const QString& path, const AppRelease& release) = 0;
    // Ends the application so that the installer can replace it.
    virtual void quitForUpdate() = 0;
};

} // namespace korvane
