/*
 * Decides whether a project may be deleted and reports through a callback. check settles what
 * local rows can settle, an unshared project or a signed-out user, before it returns. For the rest
 * it calls the virtual askBackendForRole, whose backend version starts the askRole coroutine, and
 * turns the role or failure that comes back into the answer. A failure refuses the delete, so a
 * shared project is not deleted on local data alone.
 */
#include "features/projects/application/project_delete_gate.h"

#include "shared/backend/backend_client.h"
#include "shared/backend/backend_error.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

namespace korvane {

namespace {

// The strings come by value because the coroutine outlives the caller's frame once it suspends;
// references would dangle. The QPointer turns null when the receiver is destroyed meanwhile.
QCoro::Task<> askRole(QString projectId, QString userId, QPointer<QObject> receiver,
                      std::function<void(std::optional<QString>, std::optional<QString>)> done)
{
    const QString projectsTable = QString::fromLatin1("projects");
    const QString membersTable = QString::fromLatin1("project_members");
    const QString idColumn = QString::fromLatin1("id");
    const QString userIdColumn = QString::fromLatin1("user_id");
    const QString projectIdColumn = QString::fromLatin1("project_id");
    const QString roleColumn = QString::fromLatin1("role");
    const QString ownerRole = QString::fromLatin1("owner");
    std::optional<QString> role;
    std::optional<QString> failure;
    try {
        BackendClient* client = BackendClient::instance();
        if (!client)
            throw BackendError::client(QString::fromLatin1("no backend"));
        // Arguments made beforehand: gcc 12 miscompiles braced lists inside co_await.
        QStringList ownerColumns;
        ownerColumns.append(userIdColumn);
        QList<RestFilter> byId;
        byId.append(RestFilter::eq(idColumn, projectId));
        const QJsonArray owners = co_await client->rest().select(projectsTable, ownerColumns, byId, 1);
        // The project's own row is looked at first, so its creator counts as owner whatever a
        // membership row says. Other users, or a project row that did not come back, cost the
        // second request.
        if (!owners.isEmpty() && owners.first().toObject().value(userIdColumn).toString() == userId) {
            role = ownerRole;
        } else {
            QStringList roleColumns;
            roleColumns.append(roleColumn);
            QList<RestFilter> byMember;
            byMember.append(RestFilter::eq(projectIdColumn, projectId));
            byMember.append(RestFilter::eq(userIdColumn, userId));
            const QJsonArray rows = co_await client->rest().select(membersTable, roleColumns, byMember, 1);
            // Without a membership row the role stays none, which is an answer and not a failure.
            if (!rows.isEmpty())
                role = rows.first().toObject().value(roleColumn).toString();
        }
    } catch (const std::exception& error) {
        qWarning() << "asking the backend about a project delete failed:" << error.what();
        failure = QString::fromUtf8(error.what());
    }
    // A receiver destroyed during the wait means no answer at all, since the callback may use
    // objects that went with it. A null receiver has the same effect.
    if (receiver)
        done(role, failure);
}

} // namespace

// One row of another user is enough: rows of A and B are shared for A. With no rows the result is
// false, and when signed out any row counts as someone else's.
bool ProjectDeleteGate::isShared(const QList<ProjectMemberRow>& members, const std::optional<QString>& userId)
{
    for (const ProjectMemberRow& row : members) {
        if (!userId || row.member.userId != *userId)
            return true;
    }
    return false;
}

QString ProjectDeleteGate::notAllowedMessage()
{
    return QStringLiteral("Удалить общий проект может только владелец или администратор");
}

void ProjectDeleteGate::check(const ProjectEntry& project, const QList<ProjectMemberRow>& members,
                              const std::optional<QString>& userId, QObject* receiver, Answer answer)
{
    // Tested before the sign-in check, so a project without member rows can be deleted while
    // signed out.
    if (!isShared(members, userId)) {
        answer(std::nullopt);
        return;
    }
    if (!userId) {
        answer(notAllowedMessage());
        return;
    }
    askBackendForRole(project.id, *userId, receiver,
                      [answer](std::optional<QString> role, std::optional<QString> failure) {
                          // Looked at before the role, which is none after a failure and would
                          // otherwise be reported as missing rights.
                          if (failure) {
                              answer(QStringLiteral("Не удалось проверить права на сервере. Проект не удалён."));
                              return;
                          }
                          // An empty optional equals neither text, so someone who is not a member
                          // is refused like any lesser role.
                          const bool allowed = role == QStringLiteral("owner") || role == QStringLiteral("admin");
                          answer(allowed ? std::nullopt : std::optional<QString>(notAllowedMessage()));
                      });
}

void BackendProjectDeleteGate::askBackendForRole(const QString& projectId, const QString& userId, QObject* receiver,
                                                 std::function<void(std::optional<QString>, std::optional<QString>)> done)
{
    // The returned task is dropped: the coroutine starts right away and keeps itself alive until
    // it ends, so its result arrives only through done.
    askRole(projectId, userId, QPointer<QObject>(receiver), std::move(done));
}

const Provider<std::shared_ptr<ProjectDeleteGate>> projectDeleteGateProvider{
    "projectDeleteGateProvider", [](ProviderScope&) -> std::shared_ptr<ProjectDeleteGate> {
        return std::make_shared<BackendProjectDeleteGate>();
    }};

} // namespace korvane
