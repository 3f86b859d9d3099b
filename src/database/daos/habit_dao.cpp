/*
 * Stores habits and the value each has on a day, and offers both as one-off reads and live
 * queries. A day may hold several rows when devices wrote it separately; the newest by created_at
 * and then id counts, and valuesByHabit and shownMark must agree on that rule. Writing a mark
 * looks up that row first and then updates, inserts or deletes within one transaction. Habits are
 * read through one private query, so the live list and the plain list cannot differ in order or
 * filter.
 */
#include "database/daos/habit_dao.h"

#include "database/daos/dao_table_names.h"

#include "database/daos/dao_support.h"
#include "database/daos/incremental_habit_values.h"
#include "database/converters/date_time_millis_converter.h"
#include "database/korvane_database.h"
#include "database/uuid.h"
#include "shared/backend/current_user.h"
#include "shared/util/best_effort.h"

namespace korvane {

namespace {

using dao_tables::kHabits;
using dao_tables::kHabitEntries;

} // namespace

std::shared_ptr<LiveQuery<QList<HabitRow>>> HabitDao::watchHabits(bool includeArchived)
{
    return m_db.watch<QList<HabitRow>>({kHabits}, [this, includeArchived] { return habits(includeArchived); });
}

QList<HabitRow> HabitDao::allHabits(bool includeArchived)
{
    return habits(includeArchived);
}

QList<HabitRow> HabitDao::habits(bool includeArchived)
{
    const QString order = QStringLiteral("ORDER BY sort_order, created_at, id");
    if (includeArchived)
        return m_db.select(m_db.habits(), order);
    return m_db.select(m_db.habits(), QStringLiteral("WHERE is_archived = 0 ") + order);
}

std::shared_ptr<LiveQuery<std::optional<HabitRow>>> HabitDao::watchHabit(const QString& id)
{
    // An id without a row gives an empty optional, so a watcher sees a deleted habit as no value.
    return m_db.watch<std::optional<HabitRow>>({kHabits}, [this, id] { return findHabit(id); });
}

std::optional<HabitRow> HabitDao::findHabit(const QString& id)
{
    return m_db.selectOne(m_db.habits(), QStringLiteral("WHERE id = ?1"), {id});
}

std::shared_ptr<LiveQuery<QList<HabitMark>>> HabitDao::watchMarksForHabit(const QString& habitId)
{
    return m_db.watch<QList<HabitMark>>({kHabitEntries}, [this, habitId] {
        // Within a day the newest row comes last, so a reader that lets later rows overwrite
        // earlier ones ends with the row shownMark would pick.
        return m_db.select(m_db.habitEntries(), QStringLiteral("WHERE habit_id = ?1 ORDER BY date_key, created_at, id"),
                           {habitId});
    });
}

std::shared_ptr<LiveQuery<QList<HabitMark>>> HabitDao::watchAllMarks()
{
    return m_db.watch<QList<HabitMark>>({kHabitEntries}, [this] { return m_db.select(m_db.habitEntries()); });
}

std::shared_ptr<LiveQuery<QList<HabitDayValue>>> HabitDao::watchAllDayValues()
{
    return m_db.watch<QList<HabitDayValue>>({kHabitEntries}, [this] {
        QList<HabitDayValue> values;
        // Unordered: sorting every mark would cost more than the read; callers key by day.
        m_db.customSelect(QStringLiteral("SELECT habit_id, date_key, value FROM habit_entries WHERE value IS NOT NULL"),
                          {}, [&](const Statement& row) { values.append({row.text(0), row.integer(1), row.real(2)}); });
        return values;
    });
}

std::shared_ptr<LiveQuery<HabitValuesByHabit>> HabitDao::watchValuesByHabit()
{
    // Created here and not by m_db.watch, because it updates its values from the changed rows and
    // does not rerun a query; adoptWatch therefore receives it before the caller does.
    auto values = std::make_shared<IncrementalHabitValues>(m_db);
    m_db.adoptWatch(values);
    return values;
}

HabitValuesByHabit HabitDao::valuesByHabit()
{
    // Each insert replaces the value already held for that day. Rows for 20240105 with 1 and,
    // created later, 3 leave 3. Sorting in the other direction would leave 1 and contradict
    // shownMark.
    HabitValuesByHabit values;
    // Oldest first, so that the newest row of a day is the one that stays.
    m_db.customSelect(QStringLiteral("SELECT habit_id, date_key, value FROM habit_entries WHERE value IS NOT NULL "
                                     "ORDER BY created_at, id"),
                      {}, [&](const Statement& row) { values[row.text(0)].insert(row.integer(1), row.real(2)); });
    return values;
}

QString HabitDao::createHabit(const HabitsCompanion& habit)
{
    // The argument is const, so the id and the user are filled in on a copy.
    HabitsCompanion row = habit;
    row.id = newUuid();
    // Only an absent user is filled in; one the caller has set is kept.
    if (!row.userId.isPresent())
        row.userId = actingUserId();
    m_db.insert(m_db.habits(), row);
    return row.id.value();
}

qint64 HabitDao::updateHabit(const QString& id, const HabitsCompanion& changes)
{
    HabitsCompanion row = changes;
    row.createdAt = Value<QDateTime>::absent(); // the creation time is never rewritten
    // Replaces any update time the caller put in `changes`.
    row.updatedAt = stampNow();
    return m_db.update(m_db.habits(), row, QStringLiteral("id = ?1"), {id});
}

qint64 HabitDao::setArchived(const QString& id, bool archived)
{
    HabitsCompanion row;
    row.isArchived = archived;
    row.updatedAt = stampNow();
    return m_db.update(m_db.habits(), row, QStringLiteral("id = ?1"), {id});
}

// One transaction covers both deletes, so a failure cannot leave marks without their habit or a
// habit stripped of its marks.
void HabitDao::deleteHabit(const QString& id)
{
    m_db.transaction([&] {
        m_db.deleteWhere(m_db.habitEntries(), QStringLiteral("habit_id = ?1"), {id});
        m_db.deleteWhere(m_db.habits(), QStringLiteral("id = ?1"), {id});
    });
}

// Takes one of three paths. A value of 0 deletes the day, a value of 2 on a day with a mark
// updates the shown row, and a value of 2 on an empty day inserts a row. The lookup shares the
// transaction with the write, so its answer still holds when the write runs.
void HabitDao::setMark(const QString& habitId, qint64 dateKey, double value)
{
    m_db.transaction([&] {
        // "Not above zero" rather than "<= 0" so that NaN removes the day too: SQLite
        // stores NaN as NULL, which would leave an unreadable mark behind.
        if (!(value > 0.0)) {
            // Deletes all rows of the day and not just the shown one; otherwise an older row would
            // become the newest and the day would still have a value.
            m_db.deleteWhere(m_db.habitEntries(), QStringLiteral("habit_id = ?1 AND date_key = ?2"), {habitId, dateKey});
            return;
        }
        const QDateTime now = stampNow();
        if (const auto existing = shownMark(habitId, dateKey)) {
            // Further rows of the day (from another device) are left as they are.
            HabitEntriesCompanion changes;
            changes.value = value;
            changes.updatedAt = now;
            m_db.update(m_db.habitEntries(), changes, QStringLiteral("id = ?1"), {existing->id});
            return;
        }
        insertMark(habitId, dateKey, value, now);
    });
}

// Leaves an existing mark untouched, unlike setMark. The check and the insert share a transaction,
// so a second call for the same day finds the first one's row and returns false.
bool HabitDao::insertMarkIfAbsent(const QString& habitId, qint64 dateKey, double value)
{
    // Written as a negation for the same reason as in setMark: NaN fails the comparison and is
    // refused too.
    if (!(value > 0.0))
        return false;
    // Set only after the insert succeeded, since the early return inside the lambda leaves the
    // lambda and not this method.
    bool written = false;
    m_db.transaction([&] {
        if (shownMark(habitId, dateKey))
            return;
        const QDateTime now = stampNow();
        insertMark(habitId, dateKey, value, now);
        written = true;
    });
    return written;
}

// Inserts without looking for an existing row, so callers check with shownMark first, in the same
// transaction. The creation time set here later decides which row of a day is the newest.
void HabitDao::insertMark(const QString& habitId, qint64 dateKey, double value, const QDateTime& now)
{
    HabitEntriesCompanion mark = HabitEntriesCompanion::insert(newUuid(), habitId, dateKey);
    mark.value = value;
    mark.userId = actingUserId();
    mark.createdAt = now;
    mark.updatedAt = now;
    m_db.insert(m_db.habitEntries(), mark);
}

// Sorts newest first and takes one row, with the id deciding between equal creation times so that
// the choice is stable.
std::optional<HabitMark> HabitDao::shownMark(const QString& habitId, qint64 dateKey)
{
    // When two devices each wrote the day, the screens show the newest row, so that is the one a
    // change goes to; otherwise a tap on the day would change a row nobody sees.
    return m_db.selectOne(m_db.habitEntries(),
                          QStringLiteral("WHERE habit_id = ?1 AND date_key = ?2 ORDER BY created_at DESC, id DESC LIMIT 1"),
                          {habitId, dateKey});
}

} // namespace korvane
