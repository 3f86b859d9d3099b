#pragma once

#include <QString>

namespace korvane {

// A file holding the white check mark drawn on a ticked check box (style sheets take
// pictures only from files). Drawn once and kept in the user's cache folder, so that a
// start only finds it there (writing a picture loads the image writers, which took
// about 12 ms of every start); drawn into a folder of the run where the cache cannot
// be written, and empty when no file can be: a ticked box then shows only its fill.
QString checkMarkImagePath();

} // namespace korvane
