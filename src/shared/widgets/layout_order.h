#pragma once

#include <QList>

class QBoxLayout;
class QWidget;

namespace korvane {

class WrapLayout;

// Puts `widgets` into `layout` in this order, moving only those not yet in their
// place: a widget that stays is never taken out of the window, so it keeps its focus,
// a press in progress or a drop over it. Widgets left out must already be removed.
void arrangeInOrder(QBoxLayout* layout, const QList<QWidget*>& widgets);
void arrangeInOrder(WrapLayout* layout, const QList<QWidget*>& widgets);

} // namespace korvane
