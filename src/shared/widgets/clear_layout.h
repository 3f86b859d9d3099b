#pragma once

class QLayout;

namespace korvane {

// Empties a layout that is rebuilt from data. Its widgets are hidden at once but freed
// once control is back in the event loop: the rebuild is often triggered by
// one of those widgets' own handlers, which is still running. A button held down by
// the pointer stays until it is let go, so a click across a rebuild still acts.
void clearLayout(QLayout* layout);

} // namespace korvane
