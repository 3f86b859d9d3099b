#pragma once

#include <QString>

class QWidget;

namespace korvane {

class ProviderScope;

// Opens a task from the reports: its page at 700 px and wider, otherwise the task sheet.
void openReportsTask(QWidget* context, ProviderScope& scope, const QString& taskId);

} // namespace korvane
