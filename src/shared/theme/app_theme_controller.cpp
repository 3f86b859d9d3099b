/*
 * Works out the brightness from the mode and the desktop's preference and applies the theme when
 * the outcome differs from what is in force. Each setter stores its input and leaves the decision
 * to applyIfChanged(), which compares with the values recorded by the last apply(). The text scale
 * takes the same path through the notifier's signal.
 */
#include "shared/theme/app_theme_controller.h"

#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

namespace korvane {

AppThemeController::AppThemeController(QObject* parent)
    : QObject(parent)
{
    connect(AppTextStyles::notifier(), &TextScaleNotifier::textScaleChanged, this, &AppThemeController::applyIfChanged);
}

void AppThemeController::setThemeMode(AppThemeMode mode)
{
    m_mode = mode;
    applyIfChanged();
}

void AppThemeController::setAccent(const std::optional<QColor>& accent)
{
    m_accent = accent;
    applyIfChanged();
}

void AppThemeController::setSystemPrefersDark(bool prefersDark)
{
    m_systemPrefersDark = prefersDark;
    applyIfChanged();
}

AppBrightness AppThemeController::brightness() const
{
    switch (m_mode) {
    case AppThemeMode::Light: return AppBrightness::Light;
    case AppThemeMode::Dark: return AppBrightness::Dark;
    case AppThemeMode::System: break;
    }
    // The desktop's preference counts only in System mode.
    return m_systemPrefersDark ? AppBrightness::Dark : AppBrightness::Light;
}

void AppThemeController::apply()
{
    // Read once, so that the applied, the recorded and the announced brightness agree.
    const AppBrightness target = brightness();
    applyAppTheme(target, m_accent);
    // Recorded before themeApplied goes out, so a setter called by a listener compares with the
    // theme just applied.
    m_appliedBrightness = target;
    m_appliedAccent = m_accent ? std::optional<QRgb>(m_accent->rgba()) : std::nullopt;
    m_appliedTextScale = AppTextStyles::textScale();
    Q_EMIT themeApplied(target);
}

void AppThemeController::applyIfChanged()
{
    // Nothing is applied before the first apply(): start-up decides when the theme lands.
    if (!m_appliedBrightness)
        return;
    // Compared as QRgb because QColor's own comparison also looks at the colour model: the same
    // red given as HSV and as RGB would differ.
    const std::optional<QRgb> accent = m_accent ? std::optional<QRgb>(m_accent->rgba()) : std::nullopt;
    // Compares outcomes, not inputs: going from System to Dark while the desktop prefers dark
    // applies nothing.
    if (brightness() == *m_appliedBrightness && accent == m_appliedAccent
        && AppTextStyles::textScale() == m_appliedTextScale)
        return;
    apply();
}

} // namespace korvane
