#pragma once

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

private:
    RecordingNotificationService m_notifications;
};

} // namespace korvane::test
