#pragma once

#include <QIcon>

namespace korvane {

// The app's own icon in every size it ships, from the compiled-in resources; the
// window, the tray and the desktop's task switcher show it.
QIcon korvaneAppIcon();

} // namespace korvane
