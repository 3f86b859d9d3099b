#pragma once

#include "database/schema/column_info.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korvane {

// A table as the schema declares it: name, columns in order, keys.
class TableInfo
{
public:
    TableInfo(QString name, bool synced, QList<ColumnInfo> columns, QList<QStringList> uniqueKeys = {});
    virtual ~TableInfo() = default;

    QString actualTableName() const { return m_name; }
    // The alias when this object carries one, else the table name.
    QString aliasedName() const { return m_alias.isEmpty() ? m_name : m_alias; }
    bool isSynced() const { return m_synced; }
    const QList<ColumnInfo>& columns() const { return m_columns; }
    const ColumnInfo* column(const QString& sqlName) const;
    QStringList columnNames() const;
    QString primaryKey() const;
    const QList<QStringList>& uniqueKeys() const { return m_uniqueKeys; }

    // "CREATE TABLE IF NOT EXISTS ..." with every column, the primary key and unique keys.
    QString createTableSql() const;
    // "alias"."col", ... in column order, for selects that join several tables.
    QString selectList() const;

protected:
    void setAlias(const QString& alias) { m_alias = alias; }

private:
    QString m_name;
    QString m_alias;
    bool m_synced;
    QList<ColumnInfo> m_columns;
    QList<QStringList> m_uniqueKeys;
};

} // namespace korvane
