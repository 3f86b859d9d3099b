/*
 * Decides whether a widget action may change a task and then runs it through the hooks. Links and
 * entries of the host's queue come in by separate methods but share checkTask() and apply(); only
 * links also need a token. A refusal is returned as an outcome before a hook that changes a task
 * is called.
 */
#include "features/widgets_bridge/application/widget_action_gate.h"

#include "features/widgets_bridge/domain/widget_action_request.h"

#include "database/tables/tasks_table.h"
#include "features/widgets_bridge/application/widget_action_tokens.h"
#include "features/navigation/domain/location_paths.h"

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
    const std::optional<WidgetActionRequest> request = WidgetActionRequest::tryParse(link);
    if (!request || !isRouteIdSegment(request->taskId)) {
        qDebug() << "widget action: malformed link ignored";
        return WidgetActionOutcome::Malformed;
    }
    // redeem() compares this with the action string given to issue(), so both sides must use the
    // same spelling.
    const QString action = widgetActionKey(request->type);
    if (const auto refused = checkTask(request->taskId))
        return *refused;
    // Checked last, so a refused link does not burn a valid token. A link without a
    // token of ours (anyone can craft one) is refused.
    if (!m_tokens.redeem(request->token, request->taskId, action)) {
        qDebug() << "widget action: unknown or used token";
        return WidgetActionOutcome::BadToken;
    }
    apply(request->type, request->taskId);
    return WidgetActionOutcome::Applied;
}

WidgetActionOutcome WidgetActionGate::applyPending(const PendingWidgetAction& pending)
{
    const QString taskId = pending.taskId.trimmed();
    std::optional<WidgetActionType> type;
    // An exact match: "Complete" or " complete" is malformed, whereas the task id has been
    // trimmed.
    if (pending.action == QStringLiteral("complete"))
        type = WidgetActionType::Complete;
    else if (pending.action == QStringLiteral("tomorrow"))
        type = WidgetActionType::PostponeTomorrow;
    if (!type || !isRouteIdSegment(taskId)) {
        qDebug().noquote() << "Unknown pending widget action: " + pending.action;
        return WidgetActionOutcome::Malformed;
    }
    // The host's queue needs no token, but the task must still be the user's.
    if (const auto refused = checkTask(taskId))
        return *refused;
    apply(*type, taskId);
    return WidgetActionOutcome::Applied;
}

// Returns the reason for a refusal, so nullopt means the caller may go on. An unset hook counts as
// no answer: without currentUserId the result is SignedOut, without findTask it is NotUsersTask.
std::optional<WidgetActionOutcome> WidgetActionGate::checkTask(const QString& taskId) const
{
    const std::optional<QString> userId = m_hooks.currentUserId ? m_hooks.currentUserId() : std::nullopt;
    if (!userId) {
        qDebug() << "widget action: ignored while signed out";
        return WidgetActionOutcome::SignedOut;
    }
    const std::optional<TaskEntry> task = m_hooks.findTask ? m_hooks.findTask(taskId) : std::nullopt;
    // Owner and assignee both pass: a task of u1 assigned to u2 is accepted for u2. An unknown
    // task gets the same outcome as a stranger's.
    if (!task || (task->userId != userId && task->assigneeUserId != userId)) {
        qDebug() << "widget action: the task is not the signed-in user's";
        return WidgetActionOutcome::NotUsersTask;
    }
    return std::nullopt;
}

// Types other than Complete are postponed, so a new WidgetActionType needs its own branch here.
void WidgetActionGate::apply(WidgetActionType type, const QString& taskId)
{
    if (type == WidgetActionType::Complete) {
        if (m_hooks.complete)
            m_hooks.complete(taskId);
    } else if (m_hooks.postponeToTomorrow) {
        m_hooks.postponeToTomorrow(taskId);
    }
}

} // namespace korvane
