#pragma once

#include "database/daos/habit_values_by_habit.h"
#include "database/live_query.h"
#include "database/tables/habit_entries_table.h"
#include "database/tables/habits_table.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// One habit's value on one day, as the habits table needs it.
struct HabitDayValue
{
    QString habitId;
    qint64 dateKey = 0;
    double value = 0;

    bool operator==(const HabitDayValue&) const = default;
};

// Habits and their day marks. A mark is one habit's value on one local day, keyed
// year * 10000 + month * 100 + day; a day without a row has the value 0. Habits and
// marks are deleted for real, not marked deleted.
class HabitDao
{
public:
    explicit HabitDao(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    KorvaneDatabase& attachedDatabase() const { return m_db; }

    // By sort order, then creation; archived habits only when asked for.
    std::shared_ptr<LiveQuery<QList<HabitRow>>> watchHabits(bool includeArchived = false);
    QList<HabitRow> allHabits(bool includeArchived = false);
    std::shared_ptr<LiveQuery<std::optional<HabitRow>>> watchHabit(const QString& id);
    std::optional<HabitRow> findHabit(const QString& id);

    // The habit's marks by day.
    std::shared_ptr<LiveQuery<QList<HabitMark>>> watchMarksForHabit(const QString& habitId);
    // Every mark, in no particular order.
    std::shared_ptr<LiveQuery<QList<HabitMark>>> watchAllMarks();
    // Every mark's day and value only, in no particular order: what the habits table
    // reads, without the cost of the full rows.
    std::shared_ptr<LiveQuery<QList<HabitDayValue>>> watchAllDayValues();
    // Every habit's day values, kept up to date from the rows each write touched.
    std::shared_ptr<LiveQuery<HabitValuesByHabit>> watchValuesByHabit();
    // The same, read in full.
    HabitValuesByHabit valuesByHabit();

    // Inserts under a new id (any id in `habit` is replaced); the signed-in user
    // when `habit` names none. Returns the new id.
    QString createHabit(const HabitsCompanion& habit);
    // Writes the present columns and stamps updated_at. Returns the rows written.
    qint64 updateHabit(const QString& id, const HabitsCompanion& changes);
    qint64 setArchived(const QString& id, bool archived);
    // Removes the habit together with its marks.
    void deleteHabit(const QString& id);
    // Stores the day's value; a value of 0 or less removes the day's marks.
    void setMark(const QString& habitId, qint64 dateKey, double value);
    // Stores the day's value only when the day has no mark yet (a value of 0 or less
    // stores nothing). Returns whether it wrote.
    bool insertMarkIfAbsent(const QString& habitId, qint64 dateKey, double value);

private:
    QList<HabitRow> habits(bool includeArchived);
    std::optional<HabitMark> shownMark(const QString& habitId, qint64 dateKey);
    void insertMark(const QString& habitId, qint64 dateKey, double value, const QDateTime& now);

    KorvaneDatabase& m_db;
};

} // namespace korvane
