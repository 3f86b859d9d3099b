#pragma once

namespace korvane {

// Whether the person's latest input was a key press (rather than a click or a touch,
// or nothing yet). A focus ring shown for focus moved by code follows it: after a key
// the person is working with the keyboard and must see where focus went.
bool lastInputWasKeyboard();

} // namespace korvane
