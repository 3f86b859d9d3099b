/*
 * Asks the settings portal on the session bus whether the desktop wants animations and hands the
 * answer to AppMotion. The constructor subscribes to changes and then sends two asynchronous
 * reads. Replies and later changes both pass through reducedFrom(), which picks out the two known
 * settings and turns them into one yes or no.
 */
#include "shared/theme/desktop_motion_watcher.h"

#include "shared/theme/app_motion.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace korvane {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGnomeGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeKey = QStringLiteral("enable-animations");
const QString kKdeGroup = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kKdeKey = QStringLiteral("AnimationDurationFactor");

// The portal wraps values in variants, sometimes twice.
QVariant unwrap(QVariant value)
{
    // Peels off as many layers as there are; the exact type test ends the loop at the first value
    // that is not itself a QDBusVariant.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DesktopMotionWatcher::DesktopMotionWatcher(QObject* parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before the reads, so a change made in between is not missed. The slot is found by
    // its text at run time: renaming it or changing its parameter types compiles but breaks the
    // connection.
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    read(kGnomeGroup, kGnomeKey);
    read(kKdeGroup, kKdeKey);
}

std::optional<bool> DesktopMotionWatcher::reducedFrom(const QString& group, const QString& key, const QVariant& value)
{
    const QVariant plain = unwrap(value);
    // The setting says animations are on, hence the negation: false means reduced motion.
    if (group == kGnomeGroup && key == kGnomeKey && plain.typeId() == QMetaType::Bool)
        return !plain.toBool();
    // Only a factor of exactly 0 asks for reduced motion; 0.5 means faster animations and gives
    // false.
    if (group == kKdeGroup && key == kKdeKey && plain.canConvert<double>())
        return plain.toDouble() == 0.0;
    return std::nullopt;
}

void DesktopMotionWatcher::read(const QString& group, const QString& key)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << group << key;
    // Asynchronous, so construction does not wait for the portal; a call unanswered after 2000 ms
    // ends as an error.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [group, key](QDBusPendingCallWatcher* done) {
        // Deleted later because the watcher is still emitting the signal being handled.
        done->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *done;
        if (reply.isError())
            return; // no portal or no such setting: keep motion on
        if (const auto reduced = reducedFrom(group, key, QVariant::fromValue(reply.value())))
            AppMotion::setDesktopReduced(*reduced);
    });
}

void DesktopMotionWatcher::onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    // Changes of other settings arrive here too and give none, which leaves AppMotion as it is.
    if (const auto reduced = reducedFrom(group, key, QVariant::fromValue(value)))
        AppMotion::setDesktopReduced(*reduced);
}

} // namespace korvane
