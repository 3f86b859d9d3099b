/*
 * Looks up schema objects by name, either with one query per call or from two hashes that read()
 * fills. Names compare case-sensitively on both routes, although SQLite itself treats "Tasks" and
 * "tasks" as one name. Temporary objects are not listed in sqlite_master, so neither route finds
 * them.
 */
#include "database/sqlite/schema_objects.h"

#include "database/sqlite/statement.h"

namespace korvane {

std::optional<QString> sqliteObjectType(Connection& connection, const QString& name)
{
    Statement query(connection, QStringLiteral("SELECT type FROM sqlite_master WHERE name = ?1 LIMIT 1"));
    query.bind(1, name);
    if (!query.step())
        return std::nullopt;
    return query.text(0);
}

SchemaObjects SchemaObjects::read(Connection& connection)
{
    SchemaObjects objects;
    Statement query(connection, QStringLiteral("SELECT type, name, sql FROM sqlite_master"));
    while (query.step()) {
        const QString type = query.text(0);
        const QString name = query.text(1);
        // The first row of a name, as the lookup by name with LIMIT 1 finds it.
        if (!objects.m_types.contains(name))
            objects.m_types.insert(name, type);
        const bool hasSql = type == QLatin1String("view") || type == QLatin1String("index");
        // An index that SQLite creates for a UNIQUE or PRIMARY KEY constraint has a NULL sql. It
        // is stored as a null string, so sql() still returns a value, whereas a name held only by
        // a table gives nullopt.
        if (hasSql && !objects.m_sql.contains(name))
            objects.m_sql.insert(name, query.isNull(2) ? QString() : query.text(2));
    }
    return objects;
}

std::optional<QString> SchemaObjects::type(const QString& name) const
{
    const auto found = m_types.constFind(name);
    return found == m_types.cend() ? std::nullopt : std::optional<QString>(*found);
}

std::optional<QString> SchemaObjects::sql(const QString& name) const
{
    const auto found = m_sql.constFind(name);
    return found == m_sql.cend() ? std::nullopt : std::optional<QString>(*found);
}

} // namespace korvane
