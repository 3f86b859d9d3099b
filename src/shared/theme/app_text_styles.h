#pragma once

#include "shared/theme/app_text_style.h"

#include <QObject>
#include <QStringList>

#include <optional>

namespace korvane {

enum class AppTextStyleName
{
    Display,
    PageTitle,
    SectionTitle,
    TaskTitle,
    TaskTitleCompleted,
    Body,
    BodySmall,
    Button,
    SidebarItem,
    Caption,
    Micro,
};

// Reports changes of the text scale in force, so the theme can be applied again.
class TextScaleNotifier : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void textScaleChanged(double scale);
};

// The application's type scale. Each call returns a fresh value to derive from. Every
// size is multiplied by the desktop's text scale factor, kept within 0.85–1.3 so the
// layouts stay usable.
class AppTextStyles
{
public:
    static AppTextStyle display() { return of(AppTextStyleName::Display); }
    static AppTextStyle pageTitle() { return of(AppTextStyleName::PageTitle); }
    static AppTextStyle sectionTitle() { return of(AppTextStyleName::SectionTitle); }
    static AppTextStyle taskTitle() { return of(AppTextStyleName::TaskTitle); }
    static AppTextStyle taskTitleCompleted() { return of(AppTextStyleName::TaskTitleCompleted); }
    static AppTextStyle body() { return of(AppTextStyleName::Body); }
    static AppTextStyle bodySmall() { return of(AppTextStyleName::BodySmall); }
    static AppTextStyle button() { return of(AppTextStyleName::Button); }
    static AppTextStyle sidebarItem() { return of(AppTextStyleName::SidebarItem); }
    static AppTextStyle caption() { return of(AppTextStyleName::Caption); }
    static AppTextStyle micro() { return of(AppTextStyleName::Micro); }

    static AppTextStyle of(AppTextStyleName name);

    // No style names a family: the interface font with this fallback order.
    static QStringList fontFamilies();
    static QFont baseFont();

    static constexpr double kMinTextScale = 0.85;
    static constexpr double kMaxTextScale = 1.3;
    static double clampTextScale(double factor);
    // The factor in force, already clamped.
    static double textScale();
    // A size of the type scale at the factor in force.
    static int scaled(int pixelSize);
    // The desktop's own factor (1.0 until it is known).
    static void setDesktopTextScale(double factor);
    // Tests and the screenshot tool pin the factor; none returns to the desktop's.
    static void setTextScaleOverride(std::optional<double> factor);
    static TextScaleNotifier* notifier();
};

} // namespace korvane
