/*
 * Keeps the choice of quick-add buttons as text and reads it back, with one fixed key per action
 * and a separate label for display. Reading a key searches allQuickAddActions() with
 * quickAddActionKey(), so both directions share one spelling. A new action needs a place in that
 * list, or its key is written but not recognised on reading.
 */
#include "features/settings/domain/quick_add_action.h"

#include <QStringList>

namespace korvane {

namespace {

// No action key equals this mark, so it cannot be mistaken for a list of one.
const QString kNoActions = QStringLiteral("-");

} // namespace

QList<QuickAddAction> allQuickAddActions()
{
    return {QuickAddAction::DueDate, QuickAddAction::Deadline, QuickAddAction::Priority, QuickAddAction::Reminder};
}

QString quickAddActionKey(QuickAddAction action)
{
    switch (action) {
    case QuickAddAction::DueDate:
        return QStringLiteral("due");
    case QuickAddAction::Deadline:
        return QStringLiteral("deadline");
    case QuickAddAction::Priority:
        return QStringLiteral("priority");
    case QuickAddAction::Reminder:
        return QStringLiteral("reminder");
    }
    Q_UNREACHABLE();
}

QString quickAddActionLabel(QuickAddAction action)
{
    switch (action) {
    case QuickAddAction::DueDate:
        return QStringLiteral("Срок");
    case QuickAddAction::Deadline:
        return QStringLiteral("Дедлайн");
    case QuickAddAction::Priority:
        return QStringLiteral("Приоритет");
    case QuickAddAction::Reminder:
        return QStringLiteral("Напоминание");
    }
    Q_UNREACHABLE();
}

std::optional<QuickAddAction> quickAddActionFromKey(const QString& key)
{
    for (QuickAddAction action : allQuickAddActions()) {
        if (quickAddActionKey(action) == key)
            return action;
    }
    return std::nullopt;
}

QList<QuickAddAction> decodeQuickAddActions(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return allQuickAddActions();
    if (*text == kNoActions)
        return {};
    QList<QuickAddAction> actions;
    // "due, reminder,due,x" gives DueDate and Reminder: the first mention of a key sets its
    // position.
    for (const QString& piece : text->split(QLatin1Char(','))) {
        const std::optional<QuickAddAction> action = quickAddActionFromKey(piece.trimmed());
        if (action && !actions.contains(*action))
            actions.append(*action);
    }
    // A text made up of unknown keys ends up empty here, not as the default four.
    return actions;
}

QString encodeQuickAddActions(const QList<QuickAddAction>& actions)
{
    if (actions.isEmpty())
        return kNoActions;
    QStringList keys;
    for (QuickAddAction action : actions)
        keys << quickAddActionKey(action);
    return keys.join(QLatin1Char(','));
}

} // namespace korvane
