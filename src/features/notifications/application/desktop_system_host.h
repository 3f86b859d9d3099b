#pragma once

#include "shared/util/method_channel_host.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace korvane {

class DailyDigestScheduler;

// The desktop's answers on the system channel. Desktop timers are exact and no
// battery saver stops a desktop app, so those questions have fixed answers; the
// notification settings open in the desktop's own settings program when one is
// installed. The daily digest is shown by the scheduler start-up hands in; without
// one the digest methods find no implementation.
class DesktopSystemHost : public MethodChannelHost
{
public:
    // Starts a program detached; false when it could not be started.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;
    // Finds a program on the PATH; empty when it is not installed.
    using ProgramFinder = std::function<QString(const QString& name)>;

    DesktopSystemHost();
    DesktopSystemHost(Launcher launch, ProgramFinder find);

    void setDailyDigest(std::shared_ptr<DailyDigestScheduler> digest) { m_digest = std::move(digest); }

    QVariant call(const QString& channel, const QString& method, const QVariantMap& arguments) override;

private:
    void openNotificationSettings(const QString& channel, const QString& method) const;
    DailyDigestScheduler& digest(const QString& channel, const QString& method) const;

    Launcher m_launch;
    ProgramFinder m_find;
    std::shared_ptr<DailyDigestScheduler> m_digest;
};

} // namespace korvane
