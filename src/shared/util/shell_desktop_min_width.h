#pragma once

namespace korvane {

// Window width (logical pixels) from which the desktop shell and centred dialogs are
// used; below it the mobile layout with sheets takes over.
constexpr int shellDesktopMinWidth()
{
    return 700;
}

} // namespace korvane
