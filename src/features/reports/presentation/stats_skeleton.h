#pragma once

class QWidget;

namespace korvane {

// The statistics tab while its numbers load: four card shapes (in a row when wide,
// stacked otherwise) over two panel shapes.
QWidget* statsSkeleton(bool wide);

} // namespace korvane
