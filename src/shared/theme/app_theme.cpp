/*
 * Builds the palette, style sheet and font of a brightness from the colour tokens and installs
 * them on the application. The tokens are global state, so order matters: the accent is set first,
 * then the brightness's palette is installed, and only then are colours read from it. Once the
 * application has the new theme, the widgets are asked to repaint and the notifier signals last.
 */
#include "shared/theme/app_theme.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_style_sheet.h"
#include "shared/theme/app_text_styles.h"

#include <QApplication>
#include <QWidget>

namespace korvane {

namespace {

// Reads the tokens in force, so the wanted palette must be installed before the call. Active and
// Inactive get the same colours, which keeps a window from changing its look when it loses focus.
QPalette paletteFromTokens()
{
    QPalette palette;
    const QColor white(Qt::white);
    auto setBoth = [&palette](QPalette::ColorRole role, const QColor& color) {
        palette.setColor(QPalette::Active, role, color);
        palette.setColor(QPalette::Inactive, role, color);
    };
    setBoth(QPalette::Window, AppColors::bg());
    setBoth(QPalette::WindowText, AppColors::textPrimary());
    setBoth(QPalette::Base, AppColors::bgElevated());
    setBoth(QPalette::AlternateBase, AppColors::surface());
    setBoth(QPalette::Text, AppColors::textPrimary());
    setBoth(QPalette::Button, AppColors::surface());
    setBoth(QPalette::ButtonText, AppColors::textPrimary());
    setBoth(QPalette::BrightText, white);
    setBoth(QPalette::Highlight, AppColors::accent());
    setBoth(QPalette::HighlightedText, white);
    setBoth(QPalette::Link, AppColors::accent());
    setBoth(QPalette::LinkVisited, AppColors::accentHover());
    setBoth(QPalette::PlaceholderText, AppColors::textMuted());
    setBoth(QPalette::ToolTipBase, AppColors::bgElevated());
    setBoth(QPalette::ToolTipText, AppColors::textPrimary());
    setBoth(QPalette::Light, AppColors::surfaceHover());
    setBoth(QPalette::Midlight, AppColors::surfaceHover());
    setBoth(QPalette::Mid, AppColors::border());
    setBoth(QPalette::Dark, AppColors::borderMuted());
    setBoth(QPalette::Shadow, QColor(0, 0, 0, 100));
    // setBoth leaves the Disabled group alone, so surfaces are copied from Active here. This has
    // to follow the calls above, or it would copy the default colours.
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button,
                      QPalette::Highlight, QPalette::ToolTipBase, QPalette::Light, QPalette::Midlight,
                      QPalette::Mid, QPalette::Dark, QPalette::Shadow, QPalette::Link})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    // One faded colour serves these text roles when disabled, selected text included, so a
    // disabled control differs by its text and not by its background.
    const QColor disabledText = withOpacity(AppColors::textMuted(), 0.45);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText,
                      QPalette::HighlightedText, QPalette::BrightText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

} // namespace

AppTheme buildAppTheme(AppBrightness brightness)
{
    // Comes first because the palette and the style sheet below are made from the tokens it
    // installs.
    AppColors::installPalette(AppPalette::of(brightness));
    AppTheme theme;
    theme.brightness = brightness;
    theme.palette = paletteFromTokens();
    theme.styleSheet = buildAppStyleSheet();
    theme.font = AppTextStyles::baseFont();
    return theme;
}

AppThemeNotifier* AppThemeNotifier::instance()
{
    // Never deleted, so widgets can connect or disconnect at any time, even while the application
    // shuts down.
    static AppThemeNotifier* notifier = new AppThemeNotifier;
    return notifier;
}

void applyAppTheme(AppBrightness brightness, const std::optional<QColor>& accent)
{
    // Has to precede the build: the theme holds finished colours, so an accent set later would not
    // reach it.
    AppColors::setAccentOverride(accent);
    const AppTheme theme = buildAppTheme(brightness);
    // Needs a QApplication to exist, as qApp is dereferenced below.
    QApplication::setFont(theme.font);
    QApplication::setPalette(theme.palette);
    qApp->setStyleSheet(theme.styleSheet);
    // Custom-painted widgets read the tokens when they paint.
    for (QWidget* widget : QApplication::allWidgets())
        widget->update();
    // Sent last, so that a listener working out its values again finds the new tokens, font and
    // palette in place.
    Q_EMIT AppThemeNotifier::instance()->themeChanged();
}

} // namespace korvane
