/*
 * Decides whether a link that names a task, an action and a token may change that task, and
 * applies the change through the hooks. The checks run in a fixed order, each with its own
 * outcome: the link's shape, the signed-in user, that user's tie to the task, and last the token.
 * No hook that changes a task runs before all four have passed.
 */
#include "features/shell/application/widget_action_gate.h"

#include "database/tables/tasks_table.h"
#include "features/shell/application/widget_action_tokens.h"
#include "features/shell/domain/location_paths.h"

#include <QDebug>
#include <QUrlQuery>

namespace korvane {

WidgetActionGate::WidgetActionGate(WidgetActionTokens& tokens, Hooks hooks)
    : m_tokens(tokens)
    , m_hooks(std::move(hooks))
{
}

WidgetActionOutcome WidgetActionGate::handle(const QUrl& link)
{
    const QUrlQuery query(link);
    // Values are read percent-decoded, so the comparisons below see plain text. A link without an
    // action gives an empty string, which is no known action and ends as Malformed.
    const QString taskId = query.queryItemValue(QStringLiteral("taskId"), QUrl::FullyDecoded);
    const QString action = query.queryItemValue(QStringLiteral("action"), QUrl::FullyDecoded);
    const QString token = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    const bool knownAction = action == QStringLiteral("complete") || action == QStringLiteral("tomorrow");
    if (!isRouteIdSegment(taskId) || !knownAction) {
        qDebug() << "widget action: malformed link ignored";
        return WidgetActionOutcome::Malformed;
    }
    // An unset hook gives the same answer as a signed-out user, so the gate refuses rather than
    // crashes.
    const std::optional<QString> userId = m_hooks.currentUserId ? m_hooks.currentUserId() : std::nullopt;
    if (!userId) {
        qDebug() << "widget action: ignored while signed out";
        return WidgetActionOutcome::SignedOut;
    }
    const std::optional<TaskEntry> task = m_hooks.findTask ? m_hooks.findTask(taskId) : std::nullopt;
    // Either tie is enough: the task's own user or its assignee passes.
    if (!task || (task->userId != userId && task->assigneeUserId != userId)) {
        qDebug() << "widget action: the task is not the signed-in user's";
        return WidgetActionOutcome::NotUsersTask;
    }
    // Checked last, so a refused link does not burn a valid token.
    if (!m_tokens.redeem(token, taskId, action)) {
        qDebug() << "widget action: unknown or used token";
        return WidgetActionOutcome::BadToken;
    }
    if (action == QStringLiteral("complete")) {
        if (m_hooks.complete)
            m_hooks.complete(taskId);
    } else if (m_hooks.postponeToTomorrow) {
        // Just "tomorrow" can get here, because knownAction let two values through and "complete"
        // was handled above.
        m_hooks.postponeToTomorrow(taskId);
    }
    return WidgetActionOutcome::Applied;
}

} // namespace korvane
