/*
 * Reads a declared sync schema without changing it: finds a table, lists names in declaration
 * order and turns the whole declaration into one comparable text.
 */
#include "database/sync/sync_schema.h"

namespace korvane {

QString sqliteTypeName(SyncColumnType type)
{
    switch (type) {
    case SyncColumnType::Integer:
        return QStringLiteral("INTEGER");
    case SyncColumnType::Real:
        return QStringLiteral("REAL");
    case SyncColumnType::Text:
        break;
    }
    return QStringLiteral("TEXT");
}

QStringList SyncTable::columnNames() const
{
    QStringList names;
    names.reserve(columns.size());
    for (const SyncColumn& column : columns)
        names << column.name;
    return names;
}

const SyncTable* SyncSchema::table(const QString& name) const
{
    // The match is case-sensitive and the first one wins. The pointer leads into the tables list,
    // so it holds only while that list stays unchanged.
    for (const SyncTable& candidate : tables) {
        if (candidate.name == name)
            return &candidate;
    }
    return nullptr;
}

QStringList SyncSchema::tableNames() const
{
    QStringList names;
    for (const SyncTable& table : tables)
        names << table.name;
    return names;
}

QString SyncSchema::fingerprint() const
{
    // A table notes with text title, integer rank and index by_rank on rank gives
    // notes[title:0,rank:1|by_rank(rank)]. Types go in as enum numbers, so reordering the enum
    // changes the text, as does reordering columns.
    QStringList parts;
    for (const SyncTable& table : tables) {
        QStringList columns;
        for (const SyncColumn& column : table.columns)
            columns << column.name + QLatin1Char(':') + QString::number(int(column.type));
        QStringList indexes;
        for (const SyncIndex& index : table.indexes)
            indexes << index.name + QLatin1Char('(') + index.columns.join(QLatin1Char(',')) + QLatin1Char(')');
        parts << table.name + QLatin1Char('[') + columns.join(QLatin1Char(',')) + QLatin1Char('|')
                + indexes.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return parts.join(QLatin1Char(';'));
}

} // namespace korvane
