#pragma once

namespace korvane {

// The choices of a guest link row's menu, in menu order.
enum class GuestLinkAction
{
    Rotate,
    ToggleActive,
    Revoke,
};

} // namespace korvane
