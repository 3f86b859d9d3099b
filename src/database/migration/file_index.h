#pragma once

#include <QString>

#include <optional>

namespace korvane {

class Connection;
class SchemaObjects;

// The table that holds the rows: the name itself, or the sync layer's storage table
// behind its view. None for anything else (a foreign view has no rows of its own).
std::optional<QString> storedTable(const SchemaObjects& objects, const QString& name);

// Makes an index of this file's own where it is missing or out of date. `sql` is the
// CREATE statement exactly as SQLite keeps it, so that a definition that changed is
// told apart from the current one. The tables behind the sync layer's views are
// never replaced, so an index made on one stays until its definition changes.
void ensureFileIndex(Connection& connection, const SchemaObjects& objects, const QString& index, const QString& sql);

} // namespace korvane
