#pragma once

#include <QPoint>

class QAction;
class QMenu;
class QWidget;

namespace korvane {

// Runs a pop-up menu for `owner` and returns the chosen action, or nullptr when
// nothing was chosen or when `owner` went away while the menu was open (a synced
// change can rebuild the window under an open menu). Give the menu no parent: a menu
// on the stack that belongs to a widget destroyed during exec() would be freed twice.
QAction* execPopupMenu(QMenu& menu, QWidget* owner, const QPoint& globalPos);

} // namespace korvane
