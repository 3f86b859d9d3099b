#include "features/tasks/presentation/open_task_edit_session.h"

#include "database/database_providers.h"
#include "database/kept_task_edit_store.h"
#include "database/korvane_database.h"
#include "features/members/application/project_member_providers.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_edit_session.h"
#include "features/tasks/application/task_list_providers.h"

#include <QPointer>

namespace korvane {

namespace {

// A task in a shared project is edited only by someone allowed to edit the project;
// the permission follows the task when it moves to another project.
void followEditPermission(ProviderScope& scope, const std::shared_ptr<TaskEditSession>& session)
{
    auto watched = std::make_shared<std::optional<QString>>();
    auto permission = std::make_shared<std::shared_ptr<LiveValue<bool>>>();
    QPointer<TaskEditSession> target(session.get());
    auto apply = [target, permission] {
        if (!target)
            return;
        const std::shared_ptr<LiveValue<bool>>& live = *permission;
        target->setReadOnly(live && !(live->value().hasData() && live->value().value()));
    };
    auto rewatch = [&scope, target, watched, permission, apply] {
        if (!target || target->task().projectId == *watched)
            return;
        *watched = target->task().projectId;
        if (*permission)
            QObject::disconnect(permission->get(), nullptr, target, nullptr);
        *permission = *watched ? canEditProjectProvider.watch(scope, **watched) : nullptr;
        if (*permission)
            QObject::connect(permission->get(), &LiveValueBase::changed, target, apply);
        apply();
    };
    QObject::connect(session.get(), &TaskEditSession::storedRowChanged, session.get(), rewatch);
    session->keepAlive(permission);
    *watched = std::nullopt;
    if (session->task().projectId) {
        *watched = session->task().projectId;
        *permission = canEditProjectProvider.watch(scope, *session->task().projectId);
        QObject::connect(permission->get(), &LiveValueBase::changed, session.get(), apply);
    }
    apply();
}

} // namespace

std::shared_ptr<TaskEditSession> openTaskEditSession(ProviderScope& scope, const TaskEntry& task)
{
    auto session = std::make_shared<TaskEditSession>(*scope.read(taskControllerProvider), task);
    session->setAccountLifetime(accountLifetime(scope));
    // Text the editor could not store when it went away waits in the account's file
    // until the next start offers it.
    session->setUnsavedTextKeeper([database = QPointer<KorvaneDatabase>(scope.read(databaseProvider))](
                                      const QString& taskId, const QString& taskTitle, const QString& text) {
        if (database)
            KeptTaskEditStore(database->connection()).keep(taskId, taskTitle, text);
    });
    TaskEditSession* target = session.get();

    // Only newer rows are followed: a value already held may be older than the row the
    // editor starts from (a save made a moment ago).
    const auto row = taskByIdProvider.watch(scope, task.id);
    QObject::connect(row.get(), &LiveValueBase::changed, target, [target, live = row.get()] {
        if (!live->value().hasData())
            return;
        if (live->value().value())
            target->followStoredRow(*live->value().value());
        else
            target->markTaskGone(); // deleted here or elsewhere while open
    });
    session->keepAlive(row);

    const auto labels = taskLabelsProvider.watch(scope, task.id);
    const auto followLabels = [target, live = labels.get()] {
        if (!live->value().hasData())
            return;
        QStringList names;
        for (const LabelEntry& label : live->value().value())
            names << label.name;
        target->followStoredLabels(names);
    };
    QObject::connect(labels.get(), &LiveValueBase::changed, target, followLabels);
    followLabels();
    session->keepAlive(labels);

    followEditPermission(scope, session);
    return session;
}

} // namespace korvane
