#pragma once

namespace korvane {

class Connection;

// Registers the SQL functions the sync triggers call on a connection.
void installSyncFunctions(Connection& connection);

} // namespace korvane
