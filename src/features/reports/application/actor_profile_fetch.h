#pragma once

#include <QStringList>

#include <qcoro/qcorotask.h>

namespace korvane {

class BackendClient;
class MembersDao;
class ProfileDao;

// Reads the given users' profiles from the backend and stores them in `profiles`
// and `member_profiles`. Failures are logged and swallowed: names then fall back.
QCoro::Task<> fetchActorProfiles(BackendClient* client, ProfileDao* profiles, MembersDao* members, QStringList ids);

} // namespace korvane
