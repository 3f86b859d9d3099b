#pragma once

#include "shared/theme/app_palette.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QString>

#include <optional>

namespace korvane {

// What the application installs for one brightness: the stock controls' palette, one
// generated style sheet and the interface font.
struct AppTheme
{
    AppBrightness brightness = AppBrightness::Dark;
    QPalette palette;
    QString styleSheet;
    QFont font;
};

// Installs the palette of `brightness` (with the accent override already set) and
// returns the theme made from it.
AppTheme buildAppTheme(AppBrightness brightness);

// Emitted after a theme has been applied, for widgets that keep derived values.
class AppThemeNotifier : public QObject
{
    Q_OBJECT

public:
    static AppThemeNotifier* instance();

Q_SIGNALS:
    void themeChanged();
};

// Sets the accent, builds the theme and applies it to the running application; open
// screens restyle in place and keep their state.
void applyAppTheme(AppBrightness brightness, const std::optional<QColor>& accent);

} // namespace korvane
