/*
 * Answers system channel calls on the desktop, choosing by method name alone; the channel name
 * serves only to fill in errors. Some methods have fixed answers, the settings request goes
 * through the finder and the launcher, and the digest methods are passed on to the scheduler given
 * to setDailyDigest. A method not handled here ends in MissingChannelImplementation.
 */
#include "features/notifications/application/desktop_system_host.h"

#include "features/notifications/application/daily_digest_scheduler.h"

#include "shared/util/method_channel_errors.h"

#include <QProcess>
#include <QStandardPaths>

namespace korvane {

namespace {

// The name is both what the finder looks up and what the error text shows; the arguments select
// the notification page.
struct SettingsProgram
{
    QString name;
    QStringList arguments;
};

// The notification pages of the common desktops' settings programs, in the order tried.
const QList<SettingsProgram>& notificationSettingsPrograms()
{
    static const QList<SettingsProgram> programs{
        {QStringLiteral("gnome-control-center"), {QStringLiteral("notifications")}},
        {QStringLiteral("systemsettings"), {QStringLiteral("kcm_notifications")}},
        {QStringLiteral("xfce4-notifyd-config"), {}},
    };
    return programs;
}

} // namespace

// Delegates with the real Qt calls; the other constructor lets a caller substitute both.
DesktopSystemHost::DesktopSystemHost()
    : DesktopSystemHost([](const QString& program, const QStringList& arguments) { return QProcess::startDetached(program, arguments); },
                        [](const QString& name) { return QStandardPaths::findExecutable(name); })
{
}

DesktopSystemHost::DesktopSystemHost(Launcher launch, ProgramFinder find)
    : m_launch(std::move(launch))
    , m_find(std::move(find))
{
}

QVariant DesktopSystemHost::call(const QString& channel, const QString& method, const QVariantMap& arguments)
{
    // The app's own service holds every pending alert; the desktop keeps none of its own.
    if (method == QLatin1String("cancelAllNotifications"))
        return {};
    if (method == QLatin1String("isIgnoringBatteryOptimizations"))
        return true;
    // An empty answer means the request was accepted with nothing to do.
    if (method == QLatin1String("requestIgnoreBatteryOptimizations"))
        return {};
    if (method == QLatin1String("openNotificationSettings")) {
        openNotificationSettings(channel, method);
        return {};
    }
    if (method == QLatin1String("scheduleDailyDigest")) {
        // Absent arguments convert to false and 0, so a call without "enabled" turns the digest
        // off, and one without "hour" means midnight.
        digest(channel, method)
            .setSchedule(arguments.value(QStringLiteral("enabled")).toBool(), arguments.value(QStringLiteral("hour")).toInt(),
                         arguments.value(QStringLiteral("minute")).toInt());
        return {};
    }
    if (method == QLatin1String("setDigestSnapshot")) {
        // Absent values become 0 or an empty list and replace the earlier counts, so a caller has
        // to send all three each time.
        digest(channel, method)
            .setCounts(arguments.value(QStringLiteral("overdue")).toInt(), arguments.value(QStringLiteral("titles")).toStringList(),
                       arguments.value(QStringLiteral("today")).toInt());
        return {};
    }
    throw MissingChannelImplementation(channel, method);
}

void DesktopSystemHost::openNotificationSettings(const QString& channel, const QString& method) const
{
    // The first installed program decides the outcome. If it is found but does not start, the
    // error is thrown at once and the later entries are not tried.
    for (const SettingsProgram& program : notificationSettingsPrograms()) {
        const QString path = m_find(program.name);
        if (path.isEmpty())
            continue;
        if (!m_launch(path, program.arguments))
            throw ChannelHostError(QStringLiteral("launch_failed"), program.name + QStringLiteral(" did not start"));
        return;
    }
    // Finding none of the programs raises the same error as an unknown method, so a caller can
    // treat both as unsupported.
    throw MissingChannelImplementation(channel, method);
}

// Throws while no scheduler is set. The reference is backed by the shared pointer held here, so it
// should be used at once and not stored.
DailyDigestScheduler& DesktopSystemHost::digest(const QString& channel, const QString& method) const
{
    if (!m_digest)
        throw MissingChannelImplementation(channel, method);
    return *m_digest;
}

} // namespace korvane
