/*
 * Builds the habit pages for a matched route: a factory creates its screen from the provider scope
 * and ties the screen's navigation requests to the router.
 */
#include "features/habits/presentation/habit_screens.h"

#include "features/habits/presentation/habit_detail_screen.h"
#include "features/habits/presentation/habit_form_screen.h"
#include "features/habits/presentation/habits_screen.h"
#include "features/navigation/application/app_router.h"
#include "features/shell/application/window_providers.h"

#include <QUrlQuery>

namespace korvane {

namespace {

// Screen has to declare a navigationRequested signal carrying the location. With the router as
// context object, the connection ends when either side is destroyed.
template<typename Screen>
QWidget* followNavigation(ProviderScope& scope, Screen* screen)
{
    AppRouter* router = scope.read(appRouterProvider);
    QObject::connect(screen, &Screen::navigationRequested, router, [router](const QString& location) { router->go(location); });
    return screen;
}

} // namespace

QWidget* createHabitsScreen(ProviderScope& scope, const RouteMatch&)
{
    return followNavigation(scope, new HabitsScreen(scope));
}

QWidget* createHabitFormScreen(ProviderScope& scope, const RouteMatch&)
{
    // The type is read from the router's current URL, not from the match, so the router must
    // already hold the new location. A missing or different type leaves the flag false.
    const QUrl location = scope.read(appRouterProvider)->currentUrl();
    const bool measurable = QUrlQuery(location).queryItemValue(QStringLiteral("type")) == QLatin1String("measurable");
    return followNavigation(scope, new HabitFormScreen(scope, std::nullopt, measurable));
}

QWidget* createHabitDetailScreen(ProviderScope& scope, const RouteMatch& match)
{
    return followNavigation(scope, new HabitDetailScreen(scope, match.param(QStringLiteral("id"))));
}

QWidget* createHabitEditScreen(ProviderScope& scope, const RouteMatch& match)
{
    return followNavigation(scope, new HabitFormScreen(scope, match.param(QStringLiteral("id")), false));
}

} // namespace korvane
