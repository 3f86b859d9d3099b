#pragma once

#include "features/tasks/application/task_actions.h"

#include <QString>

class QWidget;

namespace korvane {

class ProviderScope;

// The editor's check box and more menu act through the same TaskActions as the
// task lists; their messages show in `host`'s window.
TaskActions taskEditorActions(QWidget* host, ProviderScope& scope, const QString& webAppBaseUrl = {});

// Completes the task as stored now, with undo. The editor saves first, so a
// recurring task's day is read after that save and undo puts that day back.
void completeFromEditor(QWidget* host, ProviderScope& scope, const QString& taskId);
// Unticking the editor's box: reopens without a message; a failure says why.
void reopenFromEditor(QWidget* host, ProviderScope& scope, const QString& taskId);

} // namespace korvane
