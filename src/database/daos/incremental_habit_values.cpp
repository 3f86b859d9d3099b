/*
 * Turns mark rows into one value per habit and day, and keeps three indexes in step: rowid to row,
 * mark id to rowid, and day to rowids. A first run, or one after an error, fills them with
 * loadAll(); later runs pass the changed rowids to applyRows(), which drops the old rows, reads
 * the current ones and settles the days touched. Both paths choose a day's value through
 * valueOfDay(), so a full read and an edit agree. The indexes must match the held value before
 * rows can be applied, which m_loaded records.
 */
#include "database/daos/incremental_habit_values.h"

#include "database/daos/dao_table_names.h"

#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "database/sync/row_change_log.h"
#include "database/sync/sync_database.h"


#include <algorithm>
#include <limits>
#include <vector>

namespace korvane {

namespace {

using dao_tables::kHabitEntries;
// Rows are read by position: 0 is id, 3 is value, 4 is created_at and 5 is rowid. A change of
// order here must be made in loadAll() and applyRows() too.
const QString kColumns = QStringLiteral("id, habit_id, date_key, value, created_at, rowid");

} // namespace

IncrementalHabitValues::IncrementalHabitValues(KorvaneDatabase& database)
    : LiveQuery<HabitValuesByHabit>({kHabitEntries}, [] { return HabitValuesByHabit(); })
    , m_db(database)
    , m_log(database.queryConnection().syncDatabase().rowChanges())
{
    // Asked for at construction, ahead of the first run(), which already takes its cursor from the
    // log.
    database.queryConnection().syncDatabase().captureRowChanges(kHabitEntries);
}

QString IncrementalHabitValues::physicalTable() const
{
    return quoteIdentifier(m_db.queryConnection().syncDatabase().physicalTableName(kHabitEntries));
}

void IncrementalHabitValues::run()
{
    try {
        // The schema is brought up to date (and may rewrite tables) before anything is read.
        m_db.connection();
        // After a failure m_loaded is false and the value holds an error, so the next run reads
        // everything again instead of editing a partial state.
        const bool fresh = !m_loaded || !value().hasData();
        if (fresh) {
            // Taken before the read: a change that falls between the two is then applied once
            // more, which does no harm, rather than missed.
            m_cursor = m_log.head(kHabitEntries);
            loadAll();
            return;
        }
        const RowChangeLog::Changes changes = m_log.changesSince(kHabitEntries, m_cursor);
        if (changes.everything || changes.rowIds.size() > RowChangeLog::kMaxRowsReadOneByOne)
            loadAll();
        else if (!changes.rowIds.isEmpty())
            applyRows(changes.rowIds);
    } catch (const std::exception& error) {
        qWarning() << "live query failed:" << error.what();
        m_loaded = false;
        setValue(AsyncValue<HabitValuesByHabit>::error(QString::fromUtf8(error.what())));
        Q_EMIT changed();
    }
}

void IncrementalHabitValues::loadAll()
{
    // Stays false until the indexes and the map are complete, so an exception on the way leads to
    // a full read next time.
    m_loaded = false;
    m_rows.clear();
    m_rowById.clear();
    m_rowsOfDay.clear();
    m_db.customSelect(QStringLiteral("SELECT %1 FROM %2").arg(kColumns, physicalTable()), {}, [&](const Statement& row) {
        addRow(row.integer(5), {row.text(0), row.text(1), row.integer(2),
                                row.isNull(3) ? std::nullopt : std::optional<double>(row.real(3)),
                                row.isNull(4) ? std::numeric_limits<qint64>::min() : row.integer(4)});
    });
    // Each habit's map is built in day order: its nodes then lie in memory in the
    // order the statistics walk them.
    QHash<QString, std::vector<qint64>> daysOfHabit;
    for (auto day = m_rowsOfDay.cbegin(); day != m_rowsOfDay.cend(); ++day)
        daysOfHabit[day.key().habitId].push_back(day.key().dateKey);
    HabitValuesByHabit values;
    for (auto habit = daysOfHabit.begin(); habit != daysOfHabit.end(); ++habit) {
        std::sort(habit->begin(), habit->end());
        QMap<qint64, double> days;
        for (const qint64 dateKey : *habit) {
            // A day whose rows are all NULL gets no entry. The keys come in ascending order, so
            // the end is the right hint for each insert.
            if (const std::optional<double> dayValue = valueOfDay({habit.key(), dateKey}))
                days.insert(days.cend(), dateKey, *dayValue);
        }
        if (!days.isEmpty())
            values.insert(habit.key(), std::move(days));
    }
    m_loaded = true;
    // A reload after many writes may well find the same values.
    const bool same = value().hasData() && value().value() == values;
    setValue(AsyncValue<HabitValuesByHabit>::data(std::move(values)));
    if (!same)
        Q_EMIT changed();
}

void IncrementalHabitValues::applyRows(const QSet<qint64>& rowIds)
{
    QSet<Day> touched;
    // The old rows go first, which also covers deletions: the query below does not return a
    // deleted row, so it stays out. A mark moved from day 5 to day 6 touches day 5 here and day 6
    // when it is read back.
    for (const qint64 rowId : rowIds)
        removeRow(rowId, touched);
    m_db.customSelect(QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (SELECT value FROM json_each(?1))")
                          .arg(kColumns, physicalTable()),
                      {rowIdsAsJsonArray(rowIds)}, [&](const Statement& row) {
                          MarkRow mark{row.text(0), row.text(1), row.integer(2),
                                       row.isNull(3) ? std::nullopt : std::optional<double>(row.real(3)),
                                       row.isNull(4) ? std::numeric_limits<qint64>::min() : row.integer(4)};
                          const qint64 rowId = row.integer(5);
                          // A row replaced under its id left its old rowid unreported.
                          if (const auto before = m_rowById.constFind(mark.id); before != m_rowById.cend() && *before != rowId)
                              removeRow(*before, touched);
                          touched.insert({mark.habitId, mark.dateKey});
                          addRow(rowId, std::move(mark));
                      });
    // Taken out so that no second reference makes the edit copy every habit's map.
    HabitValuesByHabit values = takeValue().value();
    bool edited = false;
    // settleDay() stands on the left of the || so that it still runs for the remaining days once
    // one has changed.
    for (const Day& day : std::as_const(touched))
        edited = settleDay(day, values) || edited;
    setValue(AsyncValue<HabitValuesByHabit>::data(std::move(values)));
    if (edited)
        Q_EMIT changed();
}

void IncrementalHabitValues::addRow(qint64 rowId, MarkRow row)
{
    // The row is moved last because the other two indexes read its id and day. A row already known
    // must be removed beforehand, or its rowid would be listed twice for the day.
    m_rowById.insert(row.id, rowId);
    m_rowsOfDay[{row.habitId, row.dateKey}].append(rowId);
    m_rows.insert(rowId, std::move(row));
}

void IncrementalHabitValues::removeRow(qint64 rowId, QSet<Day>& touched)
{
    const auto known = m_rows.find(rowId);
    // A newly inserted row is not known yet; its day is added to the touched ones when it is read.
    if (known == m_rows.end())
        return;
    const Day day{known->habitId, known->dateKey};
    touched.insert(day);
    if (auto rows = m_rowsOfDay.find(day); rows != m_rowsOfDay.end()) {
        rows->removeAll(rowId);
        if (rows->isEmpty())
            m_rowsOfDay.erase(rows);
    }
    // The id may already point to another rowid, and that entry has to stay.
    if (const auto byId = m_rowById.find(known->id); byId != m_rowById.end() && *byId == rowId)
        m_rowById.erase(byId);
    m_rows.erase(known);
}

std::optional<double> IncrementalHabitValues::valueOfDay(const Day& day) const
{
    const auto rows = m_rowsOfDay.constFind(day);
    if (rows == m_rowsOfDay.cend())
        return std::nullopt;
    const MarkRow* newest = nullptr;
    for (const qint64 rowId : *rows) {
        const auto row = m_rows.constFind(rowId);
        // A NULL value does not hide an older one: with NULL created at 200 and 3 created at 100,
        // the day's value is 3.
        if (row == m_rows.cend() || !row->value)
            continue;
        // Equal creation times are decided by the greater id, so the result does not depend on row
        // order. A missing creation time was read as the smallest integer and loses to any later
        // one.
        if (!newest || std::tie(row->createdAt, row->id) > std::tie(newest->createdAt, newest->id))
            newest = &*row;
    }
    return newest ? newest->value : std::nullopt;
}

bool IncrementalHabitValues::settleDay(const Day& day, HabitValuesByHabit& values) const
{
    const std::optional<double> now = valueOfDay(day);
    const auto habit = values.constFind(day.habitId);
    const auto before = habit == values.cend() ? std::optional<double>() : [&]() -> std::optional<double> {
        const auto known = habit->constFind(day.dateKey);
        return known == habit->cend() ? std::nullopt : std::optional<double>(*known);
    }();
    // Returning before values[...] is used keeps an unchanged habit's map from being detached or
    // created.
    if (now == before)
        return false;
    if (now) {
        values[day.habitId].insert(day.dateKey, *now);
        return true;
    }
    // The day had a value before, so the habit has an entry and this lookup does not create one.
    auto& days = values[day.habitId];
    days.remove(day.dateKey);
    if (days.isEmpty())
        values.remove(day.habitId);
    return true;
}

} // namespace korvane
