#include "database/daos/members_dao.h"
#include "features/members/application/members_providers.h"
#include "features/members/fake_remote_calls.h"
#include "features/tasks/presentation/task_assignee_row.h"
#include "shared/widgets/modal_route.h"
#include "task_view_fixture.h"

#include <QJsonObject>
#include <QPointer>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The assignee row and its picker name the project's members with the profiles
// fetched for them, through the one fetcher the project's screens share.
class TaskAssigneeRowTest : public test::TaskViewFixture
{
protected:
    TaskAssigneeRowTest()
    {
        remote->answerWithProfile(QStringLiteral("u-anna"), QStringLiteral("Анна"));
        scope().overrideWithValue(remoteCallsProvider, std::static_pointer_cast<RemoteCalls>(remote));
        addProject(QStringLiteral("p1"), QStringLiteral("Работа"));
        db().membersDao().addMember(QStringLiteral("p1"), QStringLiteral("u-anna"), QStringLiteral("member"));
        addTask(QStringLiteral("t1"), [](TasksCompanion& t) {
            t.projectId = QStringLiteral("p1");
            t.assigneeUserId = QStringLiteral("u-anna");
        });
    }

    // How many profile fetches have been asked for once the picker is open over `host`.
    qsizetype fetchesWithPickerOpen(QWidget* host)
    {
        QPointer<ModalRoute> route = showAssigneePicker(host, scope(), storedTask(QStringLiteral("t1")));
        pump();
        const qsizetype fetches = remote->selects.size();
        if (route)
            route->close();
        pump();
        return fetches;
    }

    std::shared_ptr<test::FakeRemoteCalls> remote = std::make_shared<test::FakeRemoteCalls>();
};

TEST_F(TaskAssigneeRowTest, TheRowFetchesTheMembersProfilesAndShowsTheName)
{
    auto* row = mount(new TaskAssigneeRow(scope(), storedTask(QStringLiteral("t1"))));
    EXPECT_EQ(row->shownText(), QStringLiteral("Анна"));
    ASSERT_EQ(remote->selects.size(), 1);
    EXPECT_EQ(remote->selects.first().table, QStringLiteral("profiles"));

    // The picker opened from the row shares the row's fetch.
    EXPECT_EQ(fetchesWithPickerOpen(row), 1);
}

TEST_F(TaskAssigneeRowTest, ThePickerAloneFetchesTheProfilesItNames)
{
    EXPECT_EQ(fetchesWithPickerOpen(mount(new QWidget)), 1);
}

} // namespace
} // namespace korvane
