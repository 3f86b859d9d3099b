#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korvane {

enum class SyncColumnType { Text, Integer, Real };

// The SQLite column type of a sync column type.
QString sqliteTypeName(SyncColumnType type);

struct SyncColumn
{
    QString name;
    SyncColumnType type = SyncColumnType::Text;
    bool operator==(const SyncColumn&) const = default;
};

struct SyncIndex
{
    QString name;
    QStringList columns;
    bool operator==(const SyncIndex&) const = default;
};

// One synced table: an implicit text `id` followed by the declared columns.
struct SyncTable
{
    QString name;
    QList<SyncColumn> columns;
    QList<SyncIndex> indexes;
    bool operator==(const SyncTable&) const = default;

    QStringList columnNames() const;
};

// The tables the sync layer keeps: each becomes a view over its own storage.
struct SyncSchema
{
    QList<SyncTable> tables;

    const SyncTable* table(const QString& name) const;
    QStringList tableNames() const;
    // A stable text of the whole declaration; a change of it rebuilds views and triggers.
    QString fingerprint() const;
};

} // namespace korvane
