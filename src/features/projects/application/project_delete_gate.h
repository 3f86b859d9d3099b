#pragma once

#include "database/daos/project_member_row.h"
#include "database/tables/projects_table.h"
#include "shared/providers/provider_scope.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

// Whether the signed-in user may delete a project. A project nobody else is a
// member of is this user's own; a shared one may be deleted only by its owner or
// an admin, and the backend's word on the role decides: local rows may be stale.
class ProjectDeleteGate
{
public:
    // None: allowed. Otherwise the message that says why not.
    using Answer = std::function<void(const std::optional<QString>& refusal)>;

    virtual ~ProjectDeleteGate() = default;

    // Answers at once for an unshared project; asks the backend for a shared one.
    void check(const ProjectEntry& project, const QList<ProjectMemberRow>& members,
               const std::optional<QString>& userId, QObject* receiver, Answer answer);

    static bool isShared(const QList<ProjectMemberRow>& members, const std::optional<QString>& userId);
    static QString notAllowedMessage();

protected:
    // The user's role in the project as the backend knows it ("owner" for the
    // project's creator), or none when not a member; throws when it cannot answer.
    virtual void askBackendForRole(const QString& projectId, const QString& userId, QObject* receiver,
                                   std::function<void(std::optional<QString> role, std::optional<QString> failure)> done) = 0;
};

// The gate that asks the hosted backend through the process-wide client.
class BackendProjectDeleteGate : public ProjectDeleteGate
{
protected:
    void askBackendForRole(const QString& projectId, const QString& userId, QObject* receiver,
                           std::function<void(std::optional<QString>, std::optional<QString>)> done) override;
};

extern const Provider<std::shared_ptr<ProjectDeleteGate>> projectDeleteGateProvider;

} // namespace korvane
