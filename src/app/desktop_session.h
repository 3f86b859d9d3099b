#pragma once

#include "app/korvane_app.h"

namespace korvane {

class AccountLayer;
class AccountSession;

// Builds the window of one account session the way the desktop app runs it: the
// process's account layer in the session's scope, the auth gateway over the
// backend client, the sync connection and the window itself.
void buildDesktopSession(AccountSession& session, AccountLayer& accounts, const KorvaneAppOptions& options);

} // namespace korvane
