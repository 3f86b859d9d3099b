#pragma once

#include "database/sqlite/database_error.h"
#include "shared/util/user_facing_error.h"

namespace korvane {

// Opening needed the write lock and another process (a second Korvane, most
// likely) kept it past the busy timeout.
class DatabaseBusyError : public UserFacingError
{
public:
    DatabaseBusyError();
};

// Rethrows a busy failure of the opening as DatabaseBusyError; returns otherwise.
void throwIfBusy(const DatabaseError& error);

} // namespace korvane
