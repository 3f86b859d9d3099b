#pragma once

#include <QObject>
#include <QDBusVariant>
#include <QVariant>

#include <optional>

namespace korvane {

// Reads the desktop's "no animations" setting through the settings portal (GNOME's
// enable-animations, KDE's animation speed factor) and keeps AppMotion in step with it,
// including later changes. Without a portal, motion stays on.
class DesktopMotionWatcher : public QObject
{
    Q_OBJECT

public:
    explicit DesktopMotionWatcher(QObject* parent = nullptr);

    // Whether a setting value asks for reduced motion; none for settings it ignores.
    static std::optional<bool> reducedFrom(const QString& group, const QString& key, const QVariant& value);

private Q_SLOTS:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void read(const QString& group, const QString& key);
};

} // namespace korvane
