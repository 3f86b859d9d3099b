/*
 * Derives the hidden buttons and edited copies of the shown ones; the caller's list stays as it
 * was, and an index out of range gives the same list back.
 */
#include "features/settings/domain/quick_add_action_edits.h"

namespace korvane {

QList<QuickAddAction> hiddenQuickAddActions(const QList<QuickAddAction>& shown)
{
    QList<QuickAddAction> hidden;
    for (QuickAddAction action : allQuickAddActions()) {
        if (!shown.contains(action))
            hidden.append(action);
    }
    return hidden;
}

QList<QuickAddAction> withoutQuickAddActionAt(QList<QuickAddAction> shown, int index)
{
    if (index >= 0 && index < shown.size())
        shown.removeAt(index);
    return shown;
}

QList<QuickAddAction> withQuickAddActionShown(QList<QuickAddAction> shown, QuickAddAction action)
{
    if (!shown.contains(action))
        shown.append(action);
    return shown;
}

QList<QuickAddAction> reorderedQuickAddActions(QList<QuickAddAction> shown, int from, int to)
{
    if (from < 0 || from >= shown.size() || to < 0 || to > shown.size())
        return shown;
    const QuickAddAction moved = shown.takeAt(from);
    // Taking the row out shifts the later gaps down by one. With A, B, C, moving row 0 to gap 2
    // inserts A at 1: B, A, C.
    shown.insert(from < to ? to - 1 : to, moved);
    return shown;
}

} // namespace korvane
