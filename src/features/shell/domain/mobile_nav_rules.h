#pragma once

#include <QString>

namespace korvane {

// The four items of the narrow window's bottom bar, in order.
enum class MobileNavItem
{
    Today,
    Upcoming,
    Search,
    Browse,
};

QString mobileNavRoute(MobileNavItem item);
QString mobileNavLabel(MobileNavItem item);

// A task or habit page: no add button there.
bool isDetailRoute(const QString& path);
bool isSelectedMobileRoute(const QString& path, MobileNavItem item);
// The first item that holds for the path; "Сегодня" when none does.
MobileNavItem selectedMobileItem(const QString& path);

enum class FabAction
{
    NewEvent,
    NewHabit,
    NewTaskOnSelectedDay,
    NewTask,
};

// What the floating add button does on this page.
FabAction fabActionFor(const QString& path, bool onEventProject);

} // namespace korvane
