/*
 * Checks the assignee list of the event form against a faked remote service. The fixture answers
 * profile requests with one known person and creates the project; the test opens the form, picks
 * that person, adds a member and looks at the list again. Data runs from the members table and the
 * fetched profile, through the providers, into the combo box.
 */
#include "database/daos/members_dao.h"
#include "features/members/application/members_providers.h"
#include "features/members/fake_remote_calls.h"
#include "features/projects/presentation/event_form.h"
#include "features/projects/projects_fixture.h"

#include <QComboBox>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class EventFormTest : public test::ProjectsFixture
{
protected:
    EventFormTest()
    {
        remote->answerWithProfile(QStringLiteral("u-anna"), QStringLiteral("Анна"));
        // The override is set before a form exists, so the form's requests go to the fake.
        scope().overrideWithValue(remoteCallsProvider, std::static_pointer_cast<RemoteCalls>(remote));
        addProject(QStringLiteral("p1"), QStringLiteral("Гастроли"));
    }

    static QStringList choices(const QComboBox& box)
    {
        QStringList texts;
        for (int i = 0; i < box.count(); ++i)
            texts << box.itemText(i);
        return texts;
    }

    // Initialised before the constructor's body runs, which uses it at once.
    std::shared_ptr<test::FakeRemoteCalls> remote = std::make_shared<test::FakeRemoteCalls>();
};

// The assignee list names the members with their fetched profiles, and follows the
// members while the form is open without losing the choice made.
TEST_F(EventFormTest, TheAssigneeListNamesFetchedProfilesAndFollowsTheMembers)
{
    setCurrentUserId(QStringLiteral("u-me"));
    db().membersDao().addMember(QStringLiteral("p1"), QStringLiteral("u-anna"), QStringLiteral("member"));
    EventForm form(scope(), QStringLiteral("p1"), QStringLiteral("Гастроли"), std::nullopt, std::nullopt, nullptr);
    auto* assignee = form.findChild<QComboBox*>(QStringLiteral("eventAssignee"));
    ASSERT_TRUE(assignee);
    settle();
    EXPECT_EQ(choices(*assignee), (QStringList{QStringLiteral("Не назначен"), QStringLiteral("Анна")}));
    // One request is enough for the one member whose profile is needed.
    EXPECT_EQ(remote->selects.size(), 1);

    assignee->setCurrentIndex(1);
    // Setting the index in code does not send activated, so the signal a real choice would send is
    // sent by hand.
    Q_EMIT assignee->activated(1);
    db().membersDao().addMember(QStringLiteral("p1"), QStringLiteral("u-me"), QStringLiteral("admin"));
    settle();
    EXPECT_EQ(choices(*assignee), (QStringList{QStringLiteral("Не назначен"), QStringLiteral("Анна"), QStringLiteral("Вы")}));
    EXPECT_EQ(assignee->currentText(), QStringLiteral("Анна"));
    setCurrentUserId(std::nullopt);
}

} // namespace
} // namespace korvane
