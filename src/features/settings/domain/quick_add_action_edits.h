#pragma once

#include "features/settings/domain/quick_add_action.h"

#include <QList>

namespace korvane {

// The actions not shown, in their declaration order.
QList<QuickAddAction> hiddenQuickAddActions(const QList<QuickAddAction>& shown);
QList<QuickAddAction> withoutQuickAddActionAt(QList<QuickAddAction> shown, int index);
// Appended at the end, whatever its declaration position.
QList<QuickAddAction> withQuickAddActionShown(QList<QuickAddAction> shown, QuickAddAction action);
// A drag from `from` to the gap `to`, counted before the row is taken out (0 … size).
QList<QuickAddAction> reorderedQuickAddActions(QList<QuickAddAction> shown, int from, int to);

} // namespace korvane
