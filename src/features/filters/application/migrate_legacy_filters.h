#pragma once

namespace korvane {

class KorvaneDatabase;

// Moves the saved filters an older schema parked in its backup table into the
// filters of the signed-in user, once, and drops the backup. Signed out, or with no
// backup, it does nothing. Never fails: a failure leaves everything as it was, and
// the next run tries again.
void migrateLegacyFilters(KorvaneDatabase& database);

} // namespace korvane
