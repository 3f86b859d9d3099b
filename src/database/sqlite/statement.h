#pragma once

#include "database/sqlite/sql_value.h"

#include <QString>

struct sqlite3_stmt;

namespace korvane {

class Connection;

// A prepared statement. Parameters are 1-based, columns 0-based, as in SQLite.
class Statement
{
public:
    Statement(Connection& connection, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const SqlValue& value);
    void bindAll(const QList<SqlValue>& values);
    int parameterCount() const;

    // Advances to the next row; false when the statement is done.
    bool step();
    // Runs the statement to its end and returns the number of rows it changed,
    // counting rows that INSTEAD OF triggers wrote on its behalf.
    qint64 execute();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QString columnTableName(int column) const;
    SqlValue value(int column) const;
    bool isNull(int column) const;
    bool isInteger(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;

    QString sql() const { return m_sql; }

private:
    Connection& m_connection;
    sqlite3_stmt* m_statement = nullptr;
    QString m_sql;
    bool m_done = false;
};

} // namespace korvane
