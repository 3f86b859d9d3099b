/*
 * Checks that the starter tasks are added once, and only after a pending mark has been set. The
 * fixture passes the seeder a callback that creates the project, collects each draft in added and
 * can fail partway. A new seeder is built for every call, so what one run leaves for the next is
 * kept in the settings and the database, not in the object.
 */
#include "database/daos/project_dao.h"
#include "features/onboarding/application/onboarding_seeder.h"
#include "features/settings/application/settings_repository.h"
#include "support/database_fixture.h"

namespace korvane {
namespace {

class OnboardingSeederTest : public test::DatabaseFixture
{
protected:
    OnboardingSeederTest()
        : settings(db())
    {
    }

    OnboardingSeeder seeder()
    {
        // The callback captures the fixture by pointer, so the returned seeder must not outlive
        // the test.
        return OnboardingSeeder(
            settings, db().projectDao(),
            [this](const TaskDraft& draft, const QString& userId) {
                // The size before appending is the zero-based index of the current draft: failAt =
                // 2 lets two drafts through and throws on the third, while -1 never matches.
                if (failAt == static_cast<int>(added.size()))
                    throw std::runtime_error("disk full");
                // What the task repository does first: find or create the project by name.
                db().projectDao().createProject(*draft.projectName, userId);
                added.append(draft);
            },
            [] { return QDate(2026, 3, 28); });
    }

    SettingsRepository settings;
    QList<TaskDraft> added;
    int failAt = -1;
};

TEST_F(OnboardingSeederTest, SeedsTheFourTasksOnceAfterARegistrationHere)
{
    seeder().seedIfPending(QStringLiteral("u1"));
    EXPECT_TRUE(added.isEmpty()); // not registered on this device

    seeder().markPending();
    seeder().seedIfPending(QStringLiteral("u1"));
    ASSERT_EQ(added.size(), 4);
    EXPECT_EQ(added[0].priority, TaskPriority::P3);
    EXPECT_EQ(added[2].title, QStringLiteral("Добавляйте задачи одной строкой: «Купить молоко завтра p1»"));
    // One day after the fixed date of 28 March, at midnight.
    EXPECT_EQ(added[2].dueDate, QDateTime(QDate(2026, 3, 29), QTime(0, 0)));
    EXPECT_FALSE(added[3].dueDate.has_value());
    EXPECT_EQ(settings.readValue(QStringLiteral("onboarding_seeded")), QStringLiteral("1"));
    EXPECT_EQ(settings.readValue(QStringLiteral("onboarding_pending")), QStringLiteral("0"));

    seeder().markPending();
    seeder().seedIfPending(QStringLiteral("u1"));
    EXPECT_EQ(added.size(), 4);
    // The seeded mark wins over a new pending one: the run adds nothing and leaves the pending
    // flag at 1.
    EXPECT_EQ(settings.readValue(QStringLiteral("onboarding_pending")), QStringLiteral("1"));
}

TEST_F(OnboardingSeederTest, AFailedRunIsRetriedWithoutDuplicating)
{
    seeder().markPending();
    failAt = 2;
    EXPECT_THROW(seeder().seedIfPending(QStringLiteral("u1")), std::runtime_error);
    // A throw leaves pending set and seeded absent, which is what lets the next call try again.
    EXPECT_EQ(settings.readValue(QStringLiteral("onboarding_pending")), QStringLiteral("1"));
    EXPECT_FALSE(settings.readValue(QStringLiteral("onboarding_seeded")).has_value());

    failAt = -1;
    seeder().seedIfPending(QStringLiteral("u1"));
    EXPECT_EQ(added.size(), 2); // the project exists now: nothing more is added
    EXPECT_EQ(settings.readValue(QStringLiteral("onboarding_seeded")), QStringLiteral("1"));
}

} // namespace
} // namespace korvane
