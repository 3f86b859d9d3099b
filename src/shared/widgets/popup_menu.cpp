#include "shared/widgets/popup_menu.h"

#include <QMenu>
#include <QPointer>

namespace korvane {

QAction* execPopupMenu(QMenu& menu, QWidget* owner, const QPoint& globalPos)
{
    const QPointer<QWidget> alive(owner);
    // Closing the owner's window closes its menu too.
    if (owner)
        QObject::connect(owner, &QObject::destroyed, &menu, &QMenu::close);
    QAction* chosen = menu.exec(globalPos);
    return alive ? chosen : nullptr;
}

} // namespace korvane
