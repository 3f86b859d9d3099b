#pragma once

#include "shared/util/app_theme_mode.h"
#include "shared/theme/app_palette.h"

#include <QColor>
#include <QObject>

#include <optional>

namespace korvane {

// Keeps the applied theme in step with the user's theme mode, accent and the desktop's
// light/dark preference and the text scale: whenever the brightness, the accent or the
// text scale in force changes, the theme is built and applied again, restyling open screens in place. Unchanged inputs
// apply nothing, so nothing flickers.
class AppThemeController : public QObject
{
    Q_OBJECT

public:
    explicit AppThemeController(QObject* parent = nullptr);

    void setThemeMode(AppThemeMode mode);
    void setAccent(const std::optional<QColor>& accent);
    // The desktop's preference, for the "system" mode (dark until told otherwise).
    void setSystemPrefersDark(bool prefersDark);

    AppBrightness brightness() const;
    // Applies the current choice now, even if it looks unchanged (start-up).
    void apply();

Q_SIGNALS:
    void themeApplied(AppBrightness brightness);

private:
    void applyIfChanged();

    AppThemeMode m_mode = AppThemeMode::System;
    std::optional<QColor> m_accent;
    bool m_systemPrefersDark = true;
    std::optional<AppBrightness> m_appliedBrightness;
    std::optional<QRgb> m_appliedAccent;
    double m_appliedTextScale = 1.0;
};

} // namespace korvane
