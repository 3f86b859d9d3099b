#pragma once

#include "database/daos/habit_values_by_habit.h"
#include "database/live_query.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>

namespace korvane {

class KorvaneDatabase;
class RowChangeLog;

// Every habit's day values kept in memory from the marks table. After a commit of
// this connection it re-reads only the mark rows the commit touched (by rowid) and
// edits the days they belong to, so a toggled day costs a row read instead of
// reading every mark again; other connections' writes and very large commits read
// everything. Habits whose days did not change keep sharing their map with earlier
// values, so a reader can tell what changed. It says `changed` only when a value
// did change.
class IncrementalHabitValues : public LiveQuery<HabitValuesByHabit>
{
public:
    explicit IncrementalHabitValues(KorvaneDatabase& database);

protected:
    void run() override;

private:
    struct MarkRow
    {
        QString id;
        QString habitId;
        qint64 dateKey = 0;
        std::optional<double> value; // none: stored as NULL, not counted
        qint64 createdAt = 0;
    };
    struct Day
    {
        QString habitId;
        qint64 dateKey = 0;
        bool operator==(const Day&) const = default;
    };
    friend size_t qHash(const Day& day, size_t seed) { return qHashMulti(seed, day.habitId, day.dateKey); }

    void loadAll();
    void applyRows(const QSet<qint64>& rowIds);
    void addRow(qint64 rowId, MarkRow row);
    void removeRow(qint64 rowId, QSet<Day>& touched);
    // Works the day's value out again from its rows; returns whether it changed.
    bool settleDay(const Day& day, HabitValuesByHabit& values) const;
    std::optional<double> valueOfDay(const Day& day) const;
    QString physicalTable() const;

    KorvaneDatabase& m_db;
    RowChangeLog& m_log;
    qint64 m_cursor = 0;
    bool m_loaded = false;
    QHash<qint64, MarkRow> m_rows;
    QHash<QString, qint64> m_rowById;
    QHash<Day, QVarLengthArray<qint64, 1>> m_rowsOfDay;
};

} // namespace korvane
