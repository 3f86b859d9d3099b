#pragma once

#include "database/tables/habits_table.h"
#include "features/habits/domain/habit_stats.h"
#include "shared/providers/family_provider.h"
#include "shared/providers/live_value.h"
#include "shared/providers/provider_scope.h"

#include <QHash>
#include <QList>

#include <memory>
#include <optional>

namespace korvane {

class HabitController;

// Habit id → (date key → value).
using AllHabitMarks = QHash<QString, HabitValues>;

// Habits not archived, by sort order then creation.
extern const Provider<std::shared_ptr<LiveValue<QList<HabitRow>>>> habitsProvider;
// Archived habits in the same order.
extern const Provider<std::shared_ptr<LiveValue<QList<HabitRow>>>> archivedHabitsProvider;
extern const Provider<std::shared_ptr<LiveValue<AllHabitMarks>>> habitMarksProvider;
extern const FamilyProvider<QString, LiveValue<HabitValues>> habitMarksForProvider;
extern const FamilyProvider<QString, LiveValue<std::optional<HabitRow>>> habitByIdProvider;
extern const Provider<std::shared_ptr<HabitController>> habitControllerProvider;

} // namespace korvane
