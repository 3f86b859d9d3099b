/*
 * Writes project, task and member rows straight into a device's local database through
 * SyncDevice::exec, with fixed values for the columns a test does not choose. The ids come from
 * the caller; uniqueTestTag() supplies random text to build them from.
 */
#include "support/shared_project_seed.h"

#include "support/sync_device.h"

#include <QUuid>

namespace korvane::test {

QString uniqueTestTag()
{
    // Id128 gives 32 hex digits without braces or dashes. The first 12 stand before the version
    // digit, so all 48 bits are random.
    return QUuid::createUuid().toString(QUuid::Id128).left(12);
}

QString signedInUserId(SyncDevice& device)
{
    // The session is dereferenced unchecked, so the device must be signed in.
    return device.backend().auth().currentSession()->user.id;
}

void seedProject(SyncDevice& device, const QString& projectId, const QString& ownerId, const QString& name)
{
    // Values bind by position, so the list follows the order of the question marks: id, name, then
    // user_id, although ownerId comes before name in the parameters.
    device.exec(QStringLiteral("INSERT INTO projects (id, name, color, is_favorite, is_archived, is_event, sort_order,"
                               " user_id, created_at, updated_at) VALUES (?, ?, 'blue', 0, 0, 0, 0, ?, 1000, 1000)"),
                {projectId, name, ownerId});
}

void seedTask(SyncDevice& device, const QString& taskId, const QString& title, const QString& projectId,
              const QString& ownerId)
{
    // The task starts open and unarchived, with priority 4 and revision 0.
    device.exec(QStringLiteral("INSERT INTO tasks (id, title, project_id, user_id, priority, is_completed, is_archived,"
                               " sort_order, revision, created_at, updated_at) VALUES (?, ?, ?, ?, 4, 0, 0, 0, 0, 1000, 1000)"),
                {taskId, title, projectId, ownerId});
}

void seedMember(SyncDevice& device, const QString& membershipId, const QString& projectId, const QString& userId,
                const QString& role)
{
    device.exec(QStringLiteral("INSERT INTO project_members (id, project_id, user_id, role, created_at)"
                               " VALUES (?, ?, ?, ?, 1000)"),
                {membershipId, projectId, userId, role});
}

} // namespace korvane::test
