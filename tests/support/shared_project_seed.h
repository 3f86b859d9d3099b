#pragma once

#include <QString>

namespace korvane::test {

class SyncDevice;

// Rows a device writes to set up a project shared between accounts, as the app would store them.
QString uniqueTestTag();
QString signedInUserId(SyncDevice& device);
void seedProject(SyncDevice& device, const QString& projectId, const QString& ownerId,
                 const QString& name = QStringLiteral("Ремонт кухни"));
void seedTask(SyncDevice& device, const QString& taskId, const QString& title, const QString& projectId,
              const QString& ownerId);
void seedMember(SyncDevice& device, const QString& membershipId, const QString& projectId, const QString& userId,
                const QString& role);

} // namespace korvane::test
