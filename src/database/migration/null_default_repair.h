#pragma once

namespace korvane {

class Connection;
class SchemaObjects;
class SchemaMigrator;

// Rows that reach the synced tables from the server are not validated, and a NULL
// in one of the non-null columns the lists read would make every list that reads the
// row fail. Each open fills such values with the client defaults. Whether a table has
// such a row is answered by a partial index that holds exactly those rows (made once
// per file), so an open reads an empty index rather than the whole table.
// A failure is logged and skipped: the open goes on.
// `objects` is the file's schema as read before the open's checks.
void repairNullDefaults(SchemaMigrator& migrator, Connection& connection, const SchemaObjects& objects);

} // namespace korvane
