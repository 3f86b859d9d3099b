#pragma once

#include <QList>
#include <QPointer>

class QMenu;
class QWidget;

namespace korvane {

class ModalRoute;

// Every open sheet, dialog and popup menu of the kit, so that navigation from outside
// (a deep link, the history buttons) can close them all first.
class OverlayRegistry
{
public:
    static OverlayRegistry& instance();

    void add(ModalRoute* route);
    // Every QMenu is tracked when it is shown; this adds one by hand.
    void trackMenu(QMenu* menu);
    // Closes the overlays of `window` (all windows when null); modals yield no result.
    // Each goes as the user's own dismissal would, so content that refuses it (an
    // editor whose text cannot be stored yet) stays open with its reason.
    void closeAll(QWidget* window = nullptr);
    int openCount() const;

private:
    OverlayRegistry();

    QList<QPointer<ModalRoute>> m_routes;
    QList<QPointer<QMenu>> m_menus;
};

} // namespace korvane
