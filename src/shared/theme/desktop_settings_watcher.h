#pragma once

#include <QObject>
#include <QDBusVariant>
#include <QVariant>

#include <optional>

namespace korvane {

// Reads desktop settings through the settings portal and follows their changes:
// "no animations" (GNOME's enable-animations, KDE's animation speed factor), which it
// passes to AppMotion, GNOME's text scaling factor, which it passes to AppTextStyles,
// and the light/dark preference, which it reports for the theme. Without a portal,
// motion stays on, text is not scaled and no preference is reported.
class DesktopSettingsWatcher : public QObject
{
    Q_OBJECT

public:
    explicit DesktopSettingsWatcher(QObject* parent = nullptr);

    // Whether a setting value asks for reduced motion; none for settings it ignores.
    static std::optional<bool> reducedFrom(const QString& group, const QString& key, const QVariant& value);
    // Whether a setting value prefers dark; none for other settings or no preference.
    static std::optional<bool> prefersDarkFrom(const QString& group, const QString& key, const QVariant& value);
    // The desktop's text scale factor, as the desktop gives it (not clamped).
    static std::optional<double> textScaleFrom(const QString& group, const QString& key, const QVariant& value);

Q_SIGNALS:
    void colorSchemeChanged(bool prefersDark);
    void textScaleChanged(double factor);

private Q_SLOTS:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void read(const QString& group, const QString& key);
    void apply(const QString& group, const QString& key, const QVariant& value);
};

} // namespace korvane
