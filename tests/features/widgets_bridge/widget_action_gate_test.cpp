/*
 * Checks which widget actions may change a task, coming in by two routes. A link passes through
 * WidgetActionGate with a token issued for one task and action, while the host's queue goes
 * through WidgetActionHandler without tokens but under the same rule of ownership. The gate
 * reaches users and tasks through hooks, which the fixture points at its own members, so a test
 * signs out by resetting user and reads the effects from applied.
 */
#include "database/tables/tasks_table.h"
#include "features/widgets_bridge/application/widget_action_gate.h"
#include "features/widgets_bridge/application/widget_action_tokens.h"
#include "features/widgets_bridge/application/widget_action_handler.h"
#include "features/widgets_bridge/application/widget_bridge.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Holds one task of the signed-in user u1 and one of another user, u2. The gate is declared last
// and so destroyed first, while the members its hooks read are still alive.
class WidgetActionGateTest : public testing::Test
{
protected:
    WidgetActionGateTest()
    {
        TaskEntry mine;
        mine.id = QStringLiteral("t1");
        mine.userId = QStringLiteral("u1");
        TaskEntry foreign;
        foreign.id = QStringLiteral("t2");
        foreign.userId = QStringLiteral("u2");
        tasks = {{mine.id, mine}, {foreign.id, foreign}};
        WidgetActionGate::Hooks hooks;
        hooks.currentUserId = [this] { return user; };
        hooks.findTask = [this](const QString& id) -> std::optional<TaskEntry> {
            // An unknown id must come back as an empty optional: value() alone would return a
            // default task and hide that it is missing.
            if (!tasks.contains(id))
                return std::nullopt;
            return tasks.value(id);
        };
        hooks.complete = [this](const QString& id) { applied.append(QStringLiteral("complete:") + id); };
        hooks.postponeToTomorrow = [this](const QString& id) { applied.append(QStringLiteral("tomorrow:") + id); };
        gate = std::make_unique<WidgetActionGate>(tokens, hooks);
    }

    WidgetActionOutcome handle(const QString& taskId, const QString& action, const QString& token)
    {
        // The form of arg() with three strings fills all the places in one pass. Chained calls
        // would take the %2 inside a task id such as "t1%2F.." for a placeholder.
        return gate->handle(QUrl(QStringLiteral("korvane://widget-action?taskId=%1&action=%2&token=%3")
                                     .arg(taskId, action, token)));
    }

    std::optional<QString> user = QStringLiteral("u1");
    QHash<QString, TaskEntry> tasks;
    WidgetActionTokens tokens;
    QStringList applied;
    std::unique_ptr<WidgetActionGate> gate;
};

TEST_F(WidgetActionGateTest, AppliesAnIssuedTokenOnceForTheUsersOwnTask)
{
    // Two tokens for the same task live side by side: spending one leaves the other valid.
    const QString complete = tokens.issue(QStringLiteral("t1"), QStringLiteral("complete"));
    const QString tomorrow = tokens.issue(QStringLiteral("t1"), QStringLiteral("tomorrow"));
    EXPECT_EQ(handle(QStringLiteral("t1"), QStringLiteral("complete"), complete), WidgetActionOutcome::Applied);
    // The same link again: the token was spent by the first use, so a repeated tap can't apply the
    // action twice.
    EXPECT_EQ(handle(QStringLiteral("t1"), QStringLiteral("complete"), complete), WidgetActionOutcome::BadToken);
    EXPECT_EQ(handle(QStringLiteral("t1"), QStringLiteral("tomorrow"), tomorrow), WidgetActionOutcome::Applied);
    EXPECT_EQ(applied, (QStringList{QStringLiteral("complete:t1"), QStringLiteral("tomorrow:t1")}));
}

TEST_F(WidgetActionGateTest, RefusesEverythingElseWithoutSpendingTheToken)
{
    const QString token = tokens.issue(QStringLiteral("t1"), QStringLiteral("complete"));
    const QString foreignToken = tokens.issue(QStringLiteral("t2"), QStringLiteral("complete"));
    // The token was issued for "complete", so it doesn't open "tomorrow" on the same task.
    EXPECT_EQ(handle(QStringLiteral("t1"), QStringLiteral("tomorrow"), token), WidgetActionOutcome::BadToken);
    EXPECT_EQ(handle(QStringLiteral("t1"), QStringLiteral("complete"), QStringLiteral("made-up")),
              WidgetActionOutcome::BadToken);
    // Even a properly issued token doesn't help with another user's task.
    EXPECT_EQ(handle(QStringLiteral("t2"), QStringLiteral("complete"), foreignToken), WidgetActionOutcome::NotUsersTask);
    // A missing task gives the same outcome as a foreign one. The token belongs to t1, so
    // ownership is evidently checked before the token.
    EXPECT_EQ(handle(QStringLiteral("gone"), QStringLiteral("complete"), token), WidgetActionOutcome::NotUsersTask);
    EXPECT_EQ(handle(QStringLiteral("t1"), QStringLiteral("delete"), token), WidgetActionOutcome::Malformed);
    // The encoded slash makes the id malformed, and the link is refused whatever its token.
    EXPECT_EQ(handle(QStringLiteral("t1%2F.."), QStringLiteral("complete"), token), WidgetActionOutcome::Malformed);
    user.reset();
    EXPECT_EQ(handle(QStringLiteral("t1"), QStringLiteral("complete"), token), WidgetActionOutcome::SignedOut);
    EXPECT_TRUE(applied.isEmpty());

    user = QStringLiteral("u1");
    // The token has been through five refusals by now and still works: it is spent only when an
    // action is applied.
    EXPECT_EQ(handle(QStringLiteral("t1"), QStringLiteral("complete"), token), WidgetActionOutcome::Applied);
}

} // namespace
} // namespace korvane

namespace korvane {
namespace {

class ScriptedBridge : public WidgetBridge
{
public:
    // Hands the queue over once and leaves it empty, so a second drain finds nothing to repeat.
    std::optional<QString> drainPendingWidgetActions() override { return std::exchange(queue, std::nullopt); }
    std::optional<QString> queue;
};

TEST_F(WidgetActionGateTest, TheHostsQueueIsAppliedWithoutTokensButOnlyToTheUsersTasks)
{
    TaskEntry numbered;
    numbered.id = QStringLiteral("42");
    numbered.userId = QStringLiteral("u1");
    tasks.insert(numbered.id, numbered);
    ScriptedBridge bridge;
    WidgetActionHandler handler(*gate, bridge);
    // Of six entries two pass: the number 42 is read as the id "42", and " t1 " is trimmed. The
    // bare string, the foreign t2, the unknown action and the entry without a task id are skipped
    // one by one and don't stop the rest.
    bridge.queue = QStringLiteral(R"([{"action":"complete","taskId":42},"not an object",{"action":"tomorrow","taskId":" t1 "},
        {"action":"complete","taskId":"t2"},{"action":"explode","taskId":"t1"},{"action":"complete"}])");
    EXPECT_EQ(handler.drainPendingWidgetActions(), 2);
    EXPECT_EQ(applied, (QStringList{QStringLiteral("complete:42"), QStringLiteral("tomorrow:t1")}));

    applied.clear();
    // Without a user no queued action is applied, not even one for a task that exists.
    user.reset();
    bridge.queue = QStringLiteral(R"([{"action":"complete","taskId":"t1"}])");
    EXPECT_EQ(handler.drainPendingWidgetActions(), 0);
    EXPECT_TRUE(applied.isEmpty());
    // This desktop's host keeps no queue.
    EXPECT_EQ(handler.drainPendingWidgetActions(), 0);
}

TEST_F(WidgetActionGateTest, IssuedTokensStayBounded)
{
    const QString oldest = tokens.issue(QStringLiteral("t1"), QStringLiteral("complete"));
    QString newest;
    // Together with the oldest this issues kMaxGrants + 1 tokens, one more than are kept, so the
    // oldest has to give way.
    for (int i = 0; i < WidgetActionTokens::kMaxGrants; ++i)
        newest = tokens.issue(QStringLiteral("t1"), QStringLiteral("complete"));
    EXPECT_FALSE(tokens.redeem(oldest, QStringLiteral("t1"), QStringLiteral("complete")));
    EXPECT_TRUE(tokens.redeem(newest, QStringLiteral("t1"), QStringLiteral("complete")));
}

} // namespace
} // namespace korvane
