#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// The optional buttons of the quick-add form, in their default order.
enum class QuickAddAction
{
    DueDate,
    Deadline,
    Priority,
    Reminder,
};

// All four, in the default order.
QList<QuickAddAction> allQuickAddActions();

// The stored form: "due", "deadline", "priority", "reminder".
QString quickAddActionKey(QuickAddAction action);
QString quickAddActionLabel(QuickAddAction action);
std::optional<QuickAddAction> quickAddActionFromKey(const QString& key);

// No text or the empty text: all four; "-": none; otherwise the comma-separated
// keys in their order, trimmed, unknown ones skipped and repeats dropped.
QList<QuickAddAction> decodeQuickAddActions(const std::optional<QString>& text);
// The keys joined by ","; an empty list is "-" so that it differs from "no choice".
QString encodeQuickAddActions(const QList<QuickAddAction>& actions);

} // namespace korvane
