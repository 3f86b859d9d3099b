#pragma once

#include <functional>

class QWidget;

namespace korvane {

class ProviderScope;

// Makes the task views open the task editor and the quick-add form: a task row opens
// the panel (dialog or sheet) over `window`, and every "Добавить задачу" opens quick add
// with what the list knows.
void installTaskEditor(ProviderScope& scope, std::function<QWidget*()> window);

} // namespace korvane
