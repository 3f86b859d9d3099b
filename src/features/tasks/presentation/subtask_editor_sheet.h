#pragma once

#include "database/tables/task_check_items_table.h"

#include <QString>

#include <optional>

class QWidget;

namespace korvane {

class ProviderScope;

// The subtask editor: adds (and stays open for the next one) or edits one subtask.
void showSubtaskEditorSheet(QWidget* context, ProviderScope& scope, const std::optional<TaskCheckItemEntry>& item,
                            const std::optional<QString>& parentTaskId);

} // namespace korvane
