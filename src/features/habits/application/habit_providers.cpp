/*
 * Wires the habit DAO's watch queries to live values that screens can read, and provides the
 * controller that makes changes. Each data provider takes the DAO from the scope and derives its
 * value through a small mapping function. Most mappings hand the data on unchanged; the archived
 * list is filtered, and one habit's marks are folded into a map by day. Writes go through the
 * controller, not through these values.
 */
#include "features/habits/application/habit_providers.h"

#include "database/daos/habit_dao.h"
#include "features/habits/application/habit_controller.h"
#include "database/database_providers.h"

namespace korvane {

namespace {

// Two marks with the same date key, valued 2 and then 5, leave one entry of 5.
HabitValues valuesByDay(const QList<HabitMark>& marks)
{
    HabitValues values;
    // In ascending key order a later row of the same day replaces an earlier one.
    for (const HabitMark& mark : marks)
        values.insert(mark.dateKey, mark.value);
    return values;
}

} // namespace

const Provider<std::shared_ptr<LiveValue<QList<HabitRow>>>> habitsProvider{
    "habitsProvider", [](ProviderScope& scope) {
        // Passing false leaves archived habits out in the query, so no filter is needed here.
        return deriveLiveValue<QList<HabitRow>>(scope.read(habitDaoProvider)->watchHabits(false),
                                                [](const QList<HabitRow>& rows) { return rows; });
    }};

const Provider<std::shared_ptr<LiveValue<QList<HabitRow>>>> archivedHabitsProvider{
    "archivedHabitsProvider", [](ProviderScope& scope) {
        return deriveLiveValue<QList<HabitRow>>(scope.read(habitDaoProvider)->watchHabits(true),
                                                [](const QList<HabitRow>& rows) {
                                                    // Passing true adds archived habits to the active
                                                    // ones instead of selecting them alone, hence the
                                                    // filter. Appending in row order keeps the query's
                                                    // sorting.
                                                    QList<HabitRow> archived;
                                                    for (const HabitRow& habit : rows) {
                                                        if (habit.isArchived)
                                                            archived.append(habit);
                                                    }
                                                    return archived;
                                                });
    }};

const Provider<std::shared_ptr<LiveValue<AllHabitMarks>>> habitMarksProvider{
    "habitMarksProvider", [](ProviderScope& scope) {
        // Passed through as it is, so that habits whose days did not change keep
        // sharing their map with the previous value.
        return deriveLiveValue<AllHabitMarks>(scope.read(habitDaoProvider)->watchValuesByHabit(),
                                              [](const HabitValuesByHabit& values) { return values; });
    }};

// Keyed by habit id, so a view of one habit can watch its own marks without taking the map of all
// habits.
const FamilyProvider<QString, LiveValue<HabitValues>> habitMarksForProvider{
    "habitMarksForProvider", [](ProviderScope& scope, const QString& habitId) {
        return deriveLiveValue<HabitValues>(scope.read(habitDaoProvider)->watchMarksForHabit(habitId), &valuesByDay);
    }};

// The value is optional, so readers have to handle an id that has no habit row.
const FamilyProvider<QString, LiveValue<std::optional<HabitRow>>> habitByIdProvider{
    "habitByIdProvider", [](ProviderScope& scope, const QString& habitId) {
        return deriveLiveValue<std::optional<HabitRow>>(scope.read(habitDaoProvider)->watchHabit(habitId),
                                                        [](const std::optional<HabitRow>& habit) { return habit; });
    }};

// The controller keeps a reference to the scope, not a copy, so it must not be used after the
// scope is gone.
const Provider<std::shared_ptr<HabitController>> habitControllerProvider{
    "habitControllerProvider", [](ProviderScope& scope) { return std::make_shared<HabitController>(scope); }};

} // namespace korvane
