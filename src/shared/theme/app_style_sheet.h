#pragma once

#include <QString>

namespace korvane {

// The style sheet of the stock controls (inputs, scroll bars, menus, tool tips) and of
// labels tagged with a colour token ("tone" property), from the tokens in force.
QString buildAppStyleSheet();

} // namespace korvane
