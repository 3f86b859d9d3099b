#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace korvane {

enum class WidgetActionType
{
    Complete,
    PostponeTomorrow,
};

// "complete" or "tomorrow", as links and the host's queue name them.
QString widgetActionKey(WidgetActionType type);

// One widget action link: "korvane://widget-action?taskId=…&action=complete|tomorrow&token=…".
struct WidgetActionRequest
{
    WidgetActionType type = WidgetActionType::Complete;
    QString taskId;
    QString token;

    bool operator==(const WidgetActionRequest&) const = default;

    // None for anything that does not fit: another scheme or first element, a blank
    // task id, an action other than exactly "complete" or "tomorrow". The task id and
    // token are trimmed; a missing token reads as the type's name, ":" and the task id.
    static std::optional<WidgetActionRequest> tryParse(const QUrl& link);
};

// One entry of the host's queue of actions taken while the app was not running.
struct PendingWidgetAction
{
    QString action;
    QString taskId;

    bool operator==(const PendingWidgetAction&) const = default;
};

// The host's queue text: a JSON array of objects with "action" and "taskId" (numbers
// read as text). Anything else, and entries without both, are left out.
QList<PendingWidgetAction> parsePendingWidgetActions(const std::optional<QString>& text);

} // namespace korvane
