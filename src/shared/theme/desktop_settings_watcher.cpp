/*
 * Follows the desktop's animation, text scale and colour scheme settings through the settings
 * portal on the session bus. The constructor subscribes to changes and then reads the current
 * values asynchronously; both routes end in apply(). There each value is offered to three
 * converters, which return none for a group and key they do not handle. Reduced motion and the
 * text scale go straight into the shared AppMotion and AppTextStyles, while the colour scheme is
 * only signalled.
 */
#include "shared/theme/desktop_settings_watcher.h"

#include "shared/theme/app_motion.h"
#include "shared/theme/app_text_styles.h"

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
const QString kTextScaleKey = QStringLiteral("text-scaling-factor");
const QString kKdeGroup = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kKdeKey = QStringLiteral("AnimationDurationFactor");
const QString kAppearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");

// The portal wraps values in variants, sometimes twice.
QVariant unwrap(QVariant value)
{
    // A value wrapped twice takes two rounds, a plain one none.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DesktopSettingsWatcher::DesktopSettingsWatcher(QObject* parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus nothing is subscribed or read, and the defaults stay in force.
    if (!bus.isConnected())
        return;
    // Subscribing first closes the gap in which a change could slip past the reads. The slot's
    // text must match the declared name and parameter types, as it is checked only at run time.
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    read(kGnomeGroup, kGnomeKey);
    read(kGnomeGroup, kTextScaleKey);
    read(kKdeGroup, kKdeKey);
    read(kAppearanceGroup, kColorSchemeKey);
}

std::optional<bool> DesktopSettingsWatcher::reducedFrom(const QString& group, const QString& key, const QVariant& value)
{
    const QVariant plain = unwrap(value);
    // Only a real boolean is accepted, so a value of another type leaves motion unchanged. The
    // result is the opposite of the setting: animations on means not reduced.
    if (group == kGnomeGroup && key == kGnomeKey && plain.typeId() == QMetaType::Bool)
        return !plain.toBool();
    // The factor scales durations, so 0 means no animation, while 0.5 or 2 still means motion.
    if (group == kKdeGroup && key == kKdeKey && plain.canConvert<double>())
        return plain.toDouble() == 0.0;
    return std::nullopt;
}

std::optional<bool> DesktopSettingsWatcher::prefersDarkFrom(const QString& group, const QString& key,
                                                          const QVariant& value)
{
    const QVariant plain = unwrap(value);
    if (group != kAppearanceGroup || key != kColorSchemeKey || !plain.canConvert<uint>())
        return std::nullopt;
    // 0: no preference, 1: prefer dark, 2: prefer light.
    switch (plain.toUInt()) {
    case 1: return true;
    case 2: return false;
    // No preference and unknown numbers give none, so apply() emits nothing and listeners keep
    // what they had.
    default: return std::nullopt;
    }
}

// Returns the factor as the desktop gives it, without a range check: AppTextStyles clamps it
// whenever the scale is read.
std::optional<double> DesktopSettingsWatcher::textScaleFrom(const QString& group, const QString& key,
                                                           const QVariant& value)
{
    const QVariant plain = unwrap(value);
    if (group != kGnomeGroup || key != kTextScaleKey || plain.typeId() != QMetaType::Double)
        return std::nullopt;
    return plain.toDouble();
}

void DesktopSettingsWatcher::apply(const QString& group, const QString& key, const QVariant& value)
{
    // The condition asks whether there is an answer, not whether it is true: an answer of false
    // gets through as well, which is how motion comes back on.
    if (const auto reduced = reducedFrom(group, key, value))
        AppMotion::setDesktopReduced(*reduced);
    if (const auto dark = prefersDarkFrom(group, key, value))
        Q_EMIT colorSchemeChanged(*dark);
    if (const auto factor = textScaleFrom(group, key, value)) {
        // Stored before the signal, so a listener that asks AppTextStyles finds the new scale. The
        // signal carries the raw factor: for 2.0 it says 2.0, while the scale in force is at most
        // 1.3.
        AppTextStyles::setDesktopTextScale(*factor);
        Q_EMIT textScaleChanged(*factor);
    }
}

void DesktopSettingsWatcher::read(const QString& group, const QString& key)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << group << key;
    // The answer is handled from the event loop, after the constructor has returned, so the
    // creator still has time to connect to the signals. The call's watcher is a child of this
    // object and goes with it.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, group, key](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        // A reply that does not hold a variant counts as an error too, so the value is read only
        // when it has the expected type.
        const QDBusPendingReply<QDBusVariant> reply = *done;
        if (!reply.isError()) // else no portal or no such setting: keep the defaults
            apply(group, key, QVariant::fromValue(reply.value()));
    });
}

void DesktopSettingsWatcher::onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    // Wrapped in a QVariant as the replies to read() are, so unwrap() can treat both alike.
    apply(group, key, QVariant::fromValue(value));
}

} // namespace korvane
