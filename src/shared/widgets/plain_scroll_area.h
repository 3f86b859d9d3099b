#pragma once

#include <QMargins>

class QScrollArea;
class QWidget;

namespace korvane {

// A frameless, see-through vertical scroll area that sizes its content to its width.
QScrollArea* makePlainScrollArea(QWidget* parent = nullptr);

// A scrolling page whose `column` is centred at the top, at most `maxColumnWidth` wide,
// inside `padding` (the page frame of the app's screens).
QScrollArea* makeCentredScrollPage(QWidget* column, int maxColumnWidth, QMargins padding = QMargins(24, 48, 24, 48));

} // namespace korvane
