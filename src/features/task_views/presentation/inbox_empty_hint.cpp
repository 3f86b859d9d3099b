#include "features/task_views/presentation/inbox_empty_hint.h"

namespace korvane {

QString inboxEmptyHint(const ShortcutBindings& bindings)
{
    const ShortcutBinding keys = bindings.value(AppShortcutAction::QuickAdd, defaultShortcutBinding(AppShortcutAction::QuickAdd));
    // "Ctrl + N" is written "Ctrl+N" in running text.
    return QStringLiteral("Нажмите ") + keys.label().remove(QLatin1Char(' '))
        + QStringLiteral(" или кнопку «+», чтобы быстро зафиксировать новую задачу.");
}

} // namespace korvane
