#pragma once

#include <QPointer>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace korvane {

class BackendClient;
class KorvaneDatabase;

// Reads the given users' profiles from the backend and stores them in `profiles`
// and `member_profiles` of `database`. Failures are logged and swallowed: names then
// fall back. An answer that comes after the account's database is gone (sign-out,
// a switch of account) is dropped, never written into another account.
QCoro::Task<> fetchActorProfiles(BackendClient* client, QPointer<KorvaneDatabase> database, QStringList ids);

} // namespace korvane
