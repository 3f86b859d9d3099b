#pragma once

namespace korvane {

// Room a narrow window's scrolling page leaves below its last row, so that scrolled to
// the end no row (nor its count or menu button) stays under the shell's floating add
// button: the button's 56, its 16 margin and a little air.
constexpr int kFabClearance = 96;

} // namespace korvane
