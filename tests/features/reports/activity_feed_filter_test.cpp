/*
 * Checks the way from the user's choices in the activity feed to the query on the log.
 * ActivityFeedFilter holds the choices and translates them into event types, a project id and a
 * user id; the notifier changes one part at a time and signals each change. The last test covers a
 * separate helper that lists the user ids whose profiles the feed still lacks.
 */
#include "features/reports/application/activity_feed_filter_notifier.h"
#include "features/reports/application/activity_feed_providers.h"
#include "features/reports/domain/activity_feed_filter.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

using Group = ActivityEventGroup;

TEST(ActivityFeedFilterTest, TurnsIntoTheLogFilter)
{
    struct Case
    {
        const char* name;
        ActivityFeedFilter filter;
        QSet<QString> types;
        std::optional<QString> projectId;
        std::optional<QString> userId;
    };
    // Filled from the full list of groups, so a new group joins this case by itself and its event
    // types must then be added to the expected set.
    ActivityFeedFilter all;
    for (const Group group : allActivityEventGroups())
        all.groups.insert(group);
    // No groups gives an empty set of types, while choosing every group names all ten. The inbox
    // is passed on as a project id of its own, "__inbox__", so in the last row "p1" is dropped.
    const Case cases[] = {
        {"default", {}, {}, std::nullopt, std::nullopt},
        {"added and deleted", {{Group::Added, Group::Deleted}, {}, {}, false},
         {QStringLiteral("task_created"), QStringLiteral("task_deleted"), QStringLiteral("tasks_bulk_deleted")},
         std::nullopt, std::nullopt},
        {"every group",
         all,
         {QStringLiteral("task_created"), QStringLiteral("task_modified"), QStringLiteral("task_assigned"),
          QStringLiteral("recurring_task_advanced"), QStringLiteral("task_completed"), QStringLiteral("task_uncompleted"),
          QStringLiteral("task_deleted"), QStringLiteral("tasks_bulk_deleted"), QStringLiteral("comment_added"),
          QStringLiteral("comment_deleted")},
         std::nullopt, std::nullopt},
        {"project and user", {{}, QStringLiteral("p1"), QStringLiteral("u1"), false}, {}, QStringLiteral("p1"),
         QStringLiteral("u1")},
        {"inbox wins over project", {{}, QStringLiteral("p1"), {}, true}, {}, QStringLiteral("__inbox__"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ActivityLogFilter log = c.filter.toLogFilter();
        EXPECT_EQ(log.types, c.types);
        EXPECT_EQ(log.projectId, c.projectId);
        EXPECT_EQ(log.userId, c.userId);
        // The row's name decides what is expected here, so renaming the first row would make this
        // check fail.
        EXPECT_EQ(c.filter.isDefault(), std::string(c.name) == "default");
    }
}

TEST(ActivityFeedFilterTest, NotifierOperationsReplaceOnlyTheirPart)
{
    ActivityFeedFilterNotifier notifier;
    int changes = 0;
    QObject::connect(&notifier, &ActivityFeedFilterNotifier::changed, [&] { ++changes; });

    // Project and inbox exclude each other, so each call to setProject replaces both: "p1" turns
    // the inbox off, and choosing the inbox again drops "p1".
    notifier.setProject(std::nullopt, true);
    EXPECT_TRUE(notifier.filter().includeInbox);
    notifier.setProject(QStringLiteral("p1"));
    EXPECT_EQ(notifier.filter().projectId, QStringLiteral("p1"));
    EXPECT_FALSE(notifier.filter().includeInbox);
    notifier.setProject(std::nullopt, true);
    EXPECT_FALSE(notifier.filter().projectId);
    EXPECT_TRUE(notifier.filter().includeInbox);

    notifier.setGroups({Group::Completed});
    notifier.setUser(QStringLiteral("u1"));
    // Clears the user alone; the inbox and the groups set before must survive.
    notifier.setUser(std::nullopt);
    EXPECT_FALSE(notifier.filter().userId);
    EXPECT_TRUE(notifier.filter().includeInbox);
    EXPECT_EQ(notifier.filter().groups, QSet<Group>{Group::Completed});

    // Without the second argument this clears the inbox as well as the project.
    notifier.setProject(std::nullopt);
    EXPECT_FALSE(notifier.filter().includeInbox);
    EXPECT_FALSE(notifier.filter().projectId);
    notifier.clearAll();
    EXPECT_TRUE(notifier.filter().isDefault());
    // One signal for each of the eight setter calls above, counting clearAll.
    EXPECT_EQ(changes, 8);
}

TEST(ActivityFeedFilterTest, CopyWithClearsWinOverGivenValues)
{
    const ActivityFeedFilter start{{Group::Added}, QStringLiteral("p1"), QStringLiteral("u1"), false};
    // In a change set an absent value means "leave as it is", as the groups show here, so clearing
    // a field needs a flag of its own. The flag wins: "p2" is given too, and the copy still has no
    // project.
    ActivityFeedFilter::Changes changes;
    changes.projectId = QStringLiteral("p2");
    changes.clearProject = true;
    changes.clearUser = true;
    const ActivityFeedFilter copy = start.copyWith(changes);
    EXPECT_FALSE(copy.projectId);
    EXPECT_FALSE(copy.userId);
    EXPECT_EQ(copy.groups, start.groups);
}

ActivityFeedRow feedRow(const char* userId, bool withProfile)
{
    ActivityFeedRow row;
    if (userId)
        row.entry.userId = QString::fromUtf8(userId);
    // An empty profile is enough, because what counts is that the row has one.
    if (withProfile)
        row.actor = ProfileEntry{};
    return row;
}

TEST(ActivityFeedFilterTest, MissingActorKeyListsOnlyUnknownOthers)
{
    const ActivityFeedRows rows{feedRow("u3", false), feedRow("u1", false), feedRow("me", false),
                                feedRow("u2", true),  feedRow("", false),   feedRow(nullptr, false),
                                feedRow("u3", false)};
    // "u2" has a profile, "me" is the current user, and two rows have no usable id; that leaves
    // "u3", "u1" and "u3". They are sorted and listed once, so the key stays the same when only
    // the order of the rows changes.
    EXPECT_EQ(missingActorProfilesKey(AsyncValue<ActivityFeedRows>::data(rows), QStringLiteral("me")),
              QStringLiteral("u1,u3"));
    // With no current user known, "me" is an actor like the others and is listed too.
    EXPECT_EQ(missingActorProfilesKey(AsyncValue<ActivityFeedRows>::data(rows), std::nullopt),
              QStringLiteral("me,u1,u3"));
    // While loading there are no rows to look at, so the key is empty. A null QString equals an
    // empty one, so this check accepts either.
    EXPECT_EQ(missingActorProfilesKey(AsyncValue<ActivityFeedRows>::loading(), QStringLiteral("me")), QString());
    EXPECT_EQ(missingActorProfilesKey(AsyncValue<ActivityFeedRows>::data({feedRow("me", false), feedRow("u2", true)}),
                                      QStringLiteral("me")),
              QString());
}

} // namespace
} // namespace korvane
