#pragma once

#include <QString>

namespace korvane {

class Connection;

// The role of a user in a project: "owner" for the project's creator, else the
// membership's role, else empty.
QString projectRole(Connection& connection, const QString& projectId, const QString& userId);
// Owners and administrators manage links; anyone else is refused with "not_project_admin".
void requireProjectAdmin(Connection& connection, const QString& projectId, const QString& userId);
bool projectExists(Connection& connection, const QString& projectId);

} // namespace korvane
