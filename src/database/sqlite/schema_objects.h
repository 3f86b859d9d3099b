#pragma once

#include <QString>

#include <optional>

namespace korvane {

class Connection;

// "table", "view", "index" or "trigger" for the schema object of that name, or none.
std::optional<QString> sqliteObjectType(Connection& connection, const QString& name);

} // namespace korvane
