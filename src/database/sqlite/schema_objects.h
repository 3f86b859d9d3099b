#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace korvane {

class Connection;

// "table", "view", "index" or "trigger" for the schema object of that name, or none.
std::optional<QString> sqliteObjectType(Connection& connection, const QString& name);

// Every schema object's type (and each view's and index's CREATE text), read in one pass: a
// check that asks about many names reads the schema table once, not once per name.
// A snapshot: objects made afterwards are not in it.
class SchemaObjects
{
public:
    static SchemaObjects read(Connection& connection);

    // As sqliteObjectType() would answer.
    std::optional<QString> type(const QString& name) const;
    // The CREATE text of a view or an index.
    std::optional<QString> sql(const QString& name) const;

private:
    QHash<QString, QString> m_types;
    QHash<QString, QString> m_sql;
};

} // namespace korvane
