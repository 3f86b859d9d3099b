#pragma once

class QWidget;

namespace korvane {

// Lets go of a widget that a list shows no more. It is hidden at once but freed once
// control is back in the event loop: the change is often triggered by one of its own
// handlers, which is still running. A button held down by the pointer stays (below the
// others) until it is let go, so a click across the change still acts; one that holds
// the source of a running drag goes once the drag has ended.
void retireWidget(QWidget* widget);

} // namespace korvane
