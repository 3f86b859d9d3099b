/*
 * Maps the bottom bar's items to routes and labels, and maps a path back to the item to highlight
 * and to what the add button does. The functions keep no state and work by comparing path
 * prefixes, so the order of the tests decides when more than one could hold.
 */
#include "features/shell/domain/mobile_nav_rules.h"

#include <QStringList>

namespace korvane {

QString mobileNavRoute(MobileNavItem item)
{
    switch (item) {
    case MobileNavItem::Today:
        return QStringLiteral("/today");
    case MobileNavItem::Upcoming:
        return QStringLiteral("/upcoming");
    case MobileNavItem::Search:
        return QStringLiteral("/search");
    case MobileNavItem::Browse:
        return QStringLiteral("/browse");
    }
    // A value outside the enumerators falls back to the same page that selectedMobileItem falls
    // back to.
    return QStringLiteral("/today");
}

QString mobileNavLabel(MobileNavItem item)
{
    switch (item) {
    case MobileNavItem::Today:
        return QStringLiteral("Сегодня");
    case MobileNavItem::Upcoming:
        return QStringLiteral("Предстоящее");
    case MobileNavItem::Search:
        return QStringLiteral("Поиск");
    case MobileNavItem::Browse:
        return QStringLiteral("Обзор");
    }
    return {};
}

bool isDetailRoute(const QString& path)
{
    return path.startsWith(QStringLiteral("/task/")) || path.startsWith(QStringLiteral("/habits/"));
}

bool isSelectedMobileRoute(const QString& path, MobileNavItem item)
{
    const QString route = mobileNavRoute(item);
    // Browse stands for a group of sections without a bar item of their own, so their paths select
    // it as well: "/projects/42" lights up Browse.
    if (item == MobileNavItem::Browse) {
        static const QStringList browsed = {QStringLiteral("/projects"), QStringLiteral("/labels"),
                                            QStringLiteral("/filters"),  QStringLiteral("/reports"),
                                            QStringLiteral("/settings"), QStringLiteral("/profile"),
                                            QStringLiteral("/archive")};
        if (path == route)
            return true;
        for (const QString& prefix : browsed) {
            if (path.startsWith(prefix))
                return true;
        }
        return false;
    }
    // The added slash keeps the match to whole segments: "/today/x" belongs to Today, "/todayish"
    // does not.
    return path == route || path.startsWith(route + QLatin1Char('/'));
}

MobileNavItem selectedMobileItem(const QString& path)
{
    for (MobileNavItem item : {MobileNavItem::Today, MobileNavItem::Upcoming, MobileNavItem::Search,
                               MobileNavItem::Browse}) {
        if (isSelectedMobileRoute(path, item))
            return item;
    }
    return MobileNavItem::Today;
}

FabAction fabActionFor(const QString& path, bool onEventProject)
{
    // Tested first, so an event project wins over whatever the path says.
    if (onEventProject)
        return FabAction::NewEvent;
    if (path.startsWith(QStringLiteral("/habits")))
        return FabAction::NewHabit;
    if (path.startsWith(QStringLiteral("/upcoming")))
        return FabAction::NewTaskOnSelectedDay;
    return FabAction::NewTask;
}

} // namespace korvane
