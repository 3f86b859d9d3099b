#pragma once

class QWidget;

namespace korvane {

// Shows `widget` at `opacity` (0..1) during an entrance or exit. At 1 the effect is
// removed, so a widget at rest paints directly and stays crisp.
void setFadeOpacity(QWidget* widget, double opacity);

} // namespace korvane
