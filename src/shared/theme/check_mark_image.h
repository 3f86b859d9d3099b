#pragma once

#include <QString>

namespace korvane {

// A file holding the white check mark drawn on a ticked check box (style sheets take
// pictures only from files). Drawn once per run; empty when no file can be written,
// and a ticked box then shows only its fill.
QString checkMarkImagePath();

} // namespace korvane
