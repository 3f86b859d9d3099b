#pragma once

#include "database/daos/members_dao.h"
#include "features/notifications/application/notification_service_provider.h"
#include "support/provider_fixture.h"
#include "support/recording_notification_service.h"

namespace korvane::test {

// A provider scope over an in-memory database whose task controller plans alerts
// into a recorder instead of the desktop.
class ProjectsFixture : public ProviderFixture
{
protected:
    ProjectsFixture()
    {
        scope().overrideWithValue(notificationServiceProvider, static_cast<NotificationService*>(&m_notifications));
    }

    QString addSection(const QString& id, const QString& projectId, const QString& name, qint64 order = 0)
    {
        SectionsCompanion row = SectionsCompanion::insert(id, projectId, name);
        row.sortOrder = order;
        db().insert(db().sections(), row);
        return id;
    }

    // Signed in as "me", the owner of project "p" («Ремонт»), beside project "q" («Дача»).
    void openTwoProjectsAsOwner()
    {
        setCurrentUserId(QStringLiteral("me"));
        addProject(QStringLiteral("p"), QStringLiteral("Ремонт"));
        addProject(QStringLiteral("q"), QStringLiteral("Дача"));
        db().membersDao().addMember(QStringLiteral("p"), QStringLiteral("me"), QStringLiteral("owner"));
    }

private:
    RecordingNotificationService m_notifications;
};

} // namespace korvane::test
