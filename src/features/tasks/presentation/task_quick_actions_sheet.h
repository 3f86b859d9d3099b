#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace korvane {

class ModalRoute;

enum class TaskQuickAction
{
    Tomorrow,
    PickDate,
    Delete,
};

// The narrow-window sheet a left swipe opens: what to do with the task. Calls
// `onResult` with the choice, or none when dismissed.
ModalRoute* showTaskQuickActions(QWidget* context, const QString& title,
                                 std::function<void(std::optional<TaskQuickAction>)> onResult);

} // namespace korvane
