#pragma once

#include <QString>

namespace korvane {

class AccountSession;

// When `userId` signs in and the signed-out file still holds habits an older
// single-file version kept without an account, the new window asks whether to
// import them into this account or leave them. Dismissing the question asks again at
// the next sign-in; leaving them does not, for this account. The file is looked at
// once the window has painted its data.
void offerLegacyHabits(AccountSession& session, const QString& signedOutFile, const QString& userId);

} // namespace korvane
