#include "database/daos/members_dao.h"
#include "features/members/application/members_providers.h"
#include "features/members/fake_remote_calls.h"
#include "features/tasks/presentation/task_assignee_row.h"
#include "shared/widgets/modal_route.h"
#include "task_view_fixture.h"

#include <QJsonObject>
#include <QPointer>
#include <QTest>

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

// Changes of the task and of the members arrive as new values for the same row: the
// clear button stays the same widget, with its focus, while the name changes.
TEST_F(TaskAssigneeRowTest, LiveChangesKeepTheRowsPartsAndTheirFocus)
{
    auto* row = mount(new TaskAssigneeRow(scope(), storedTask(QStringLiteral("t1"))));
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    ASSERT_EQ(row->shownText(), QStringLiteral("Анна"));
    const QPointer<QWidget> clear = row->findChild<QWidget*>(QStringLiteral("assigneeClear"));
    ASSERT_TRUE(clear && clear->isVisible());
    clear->setFocus();
    ASSERT_TRUE(clear->hasFocus());

    db().membersDao().upsertMemberProfile(QStringLiteral("u-anna"),
                                          MemberProfileFields{std::nullopt, QStringLiteral("Анна Петрова"), std::nullopt});
    row->setTask(storedTask(QStringLiteral("t1")));
    QTRY_COMPARE(row->shownText(), QStringLiteral("Анна Петрова"));
    ASSERT_TRUE(clear);
    EXPECT_EQ(row->findChild<QWidget*>(QStringLiteral("assigneeClear")), clear.data());
    EXPECT_TRUE(clear->hasFocus());

    // Unassigned elsewhere, then assigned again: the same parts hide and come back.
    TaskEntry task = storedTask(QStringLiteral("t1"));
    task.assigneeUserId.reset();
    row->setTask(task);
    EXPECT_EQ(row->shownText(), QStringLiteral("Назначить ответственного"));
    EXPECT_FALSE(clear->isVisible());
    row->setTask(storedTask(QStringLiteral("t1")));
    EXPECT_EQ(row->shownText(), QStringLiteral("Анна Петрова"));
    EXPECT_TRUE(clear->isVisible());
}

TEST_F(TaskAssigneeRowTest, ThePickerAloneFetchesTheProfilesItNames)
{
    EXPECT_EQ(fetchesWithPickerOpen(mount(new QWidget)), 1);
}

} // namespace
} // namespace korvane
