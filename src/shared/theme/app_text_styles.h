#pragma once

#include "shared/theme/app_text_style.h"

#include <QStringList>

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

// The application's type scale. Each call returns a fresh value to derive from.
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
};

} // namespace korvane
