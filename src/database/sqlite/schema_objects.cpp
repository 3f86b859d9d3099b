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

} // namespace korvane
