#pragma once

#include "database/tables/tasks_table.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace korvane {

class ProviderScope;
class TaskActions;
class TaskController;
class SelectedTaskIds;
class TaskKeyboardFocus;

// What a new task starts with when it is added from a list.
struct QuickAddPreset
{
    std::optional<QDate> dueDate;
    std::optional<QString> projectId;
    std::optional<QString> projectName;
    std::optional<QString> sectionId;
    bool operator==(const QuickAddPreset&) const = default;
};

// What the task views need of the window around them. One per window: the screens'
// factories read it from the provider scope, and the window (or the task editor,
// once it is there) fills in the hooks.
//
// - openTask: opens the task editor for a task (today: the "/task/<id>" route).
// - openQuickAdd: the quick-add dialog with a preset. While none is set, the lists'
//   "Добавить задачу" rows open an inline title field that adds through the task
//   controller, so adding always works.
struct TaskViewEnvironment
{
    ProviderScope* scope = nullptr;
    QString webAppBaseUrl = QStringLiteral("https://app.korvane.app");
    std::function<void(const TaskEntry& task)> openTask;
    std::function<void(QWidget* context, const QuickAddPreset& preset)> openQuickAdd;
    std::function<void(const QString& location)> navigate;
    // The event form for a task of an event project (the editors' event card).
    std::function<void(QWidget* context, const QString& projectId, const QString& projectName, const TaskEntry& task)>
        editEvent;

    TaskController& controller() const;
    SelectedTaskIds& selection() const;
    TaskKeyboardFocus& keyboardFocus() const;
    // TaskActions for a view: messages go to its window while it is shown.
    TaskActions actionsFor(QWidget* view) const;
};

// The window's environment, made on first read. Tests and the window override it.
std::shared_ptr<TaskViewEnvironment> taskViewEnvironment(ProviderScope& scope);

} // namespace korvane
