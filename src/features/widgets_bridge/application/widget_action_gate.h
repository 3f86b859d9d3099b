#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace korvane {

class WidgetActionTokens;
struct PendingWidgetAction;
enum class WidgetActionType;
struct TaskEntry;

// Why a widget action link was refused, or Applied.
enum class WidgetActionOutcome
{
    Applied,
    Malformed,
    SignedOut,
    BadToken,
    NotUsersTask,
};

// Applies "korvane://widget-action?taskId=…&action=complete|tomorrow&token=…" only
// for the signed-in user's own task and with a token this app issued, once: the
// link comes from outside and anyone can craft one.
class WidgetActionGate
{
public:
    struct Hooks
    {
        std::function<std::optional<QString>()> currentUserId;
        std::function<std::optional<TaskEntry>(const QString&)> findTask;
        std::function<void(const QString&)> complete;
        std::function<void(const QString&)> postponeToTomorrow;
    };

    WidgetActionGate(WidgetActionTokens& tokens, Hooks hooks);

    WidgetActionOutcome handle(const QUrl& link);
    // An action from the host's own queue: no token, the other checks as for links.
    WidgetActionOutcome applyPending(const PendingWidgetAction& pending);

private:
    std::optional<WidgetActionOutcome> checkTask(const QString& taskId) const;
    void apply(WidgetActionType type, const QString& taskId);

    WidgetActionTokens& m_tokens;
    Hooks m_hooks;
};

} // namespace korvane
