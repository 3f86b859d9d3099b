#include "features/habits/presentation/habit_screens.h"

#include "features/habits/presentation/habit_detail_screen.h"
#include "features/habits/presentation/habit_form_screen.h"
#include "features/habits/presentation/habits_screen.h"

#include <QUrlQuery>

namespace korvane {

namespace {

template<typename Screen>
QWidget* followNavigation(Screen* screen, const HabitNavigate& navigate)
{
    QObject::connect(screen, &Screen::navigationRequested, screen, navigate);
    return screen;
}

} // namespace

QWidget* createHabitsScreen(ProviderScope& scope, const HabitNavigate& navigate)
{
    return followNavigation(new HabitsScreen(scope), navigate);
}

QWidget* createHabitFormScreen(ProviderScope& scope, const QUrl& location, const HabitNavigate& navigate)
{
    const bool measurable = QUrlQuery(location).queryItemValue(QStringLiteral("type")) == QLatin1String("measurable");
    return followNavigation(new HabitFormScreen(scope, std::nullopt, measurable), navigate);
}

QWidget* createHabitDetailScreen(ProviderScope& scope, const QString& habitId, const HabitNavigate& navigate)
{
    return followNavigation(new HabitDetailScreen(scope, habitId), navigate);
}

QWidget* createHabitEditScreen(ProviderScope& scope, const QString& habitId, const HabitNavigate& navigate)
{
    return followNavigation(new HabitFormScreen(scope, habitId, false), navigate);
}

} // namespace korvane
