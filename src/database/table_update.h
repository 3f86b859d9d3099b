#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace korvane {

// A table a write changed, with the kind of change when the write names one.
struct TableUpdate
{
    enum class Kind { Unknown, Insert, Update, Delete };

    QString table;
    Kind kind = Kind::Unknown;
    bool operator==(const TableUpdate&) const = default;
};

inline size_t qHash(const TableUpdate& update, size_t seed = 0)
{
    return qHashMulti(seed, update.table, int(update.kind));
}

// Widens a set of changes by the schema's references: a delete in a referenced table
// also marks the tables that refer to it, transitively. Yields the table names.
QSet<QString> propagateWrites(const QList<TableUpdate>& updates);

} // namespace korvane
